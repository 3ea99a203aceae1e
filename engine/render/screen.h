// The size and density of the screen the game draws to. The headless runner sets the
// resolution; a window reports its own when it opens or is resized.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1920;
    static constexpr int DEFAULT_HEIGHT = 1080;
    static constexpr float DEFAULT_DPI = 96.0f;

    // Pixels.
    static int width();
    static int height();
    // Dots per inch; 96 where the platform does not say.
    static float dpi();

    // A size below one pixel is refused with an error and the old size stays.
    static void SetResolution(int width, int height);
    // Zero or negative (the platform does not know) falls back to the default.
    static void SetDpi(float dpi);
    // Back to 1920x1080 at 96 dpi (tests).
    static void Reset();
};

}  // namespace engine
