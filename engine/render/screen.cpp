// Screen state: one screen per process, like the window it describes.
#include "engine/render/screen.h"

#include <cmath>
#include <string>

#include "engine/core/debug.h"

namespace engine {

namespace {
// Holds the process-wide screen size and density, starting at the defaults; the setters replace
// them only with usable values, so width and height stay at least 1 and dpi stays positive and
// finite.
int g_width = Screen::DEFAULT_WIDTH;
int g_height = Screen::DEFAULT_HEIGHT;
float g_dpi = Screen::DEFAULT_DPI;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        Debug::LogError("Screen.SetResolution: " + std::to_string(width) + "x" + std::to_string(height) +
                        " is not a valid resolution; keeping " + std::to_string(g_width) + "x" +
                        std::to_string(g_height));
        return;
    }
    g_width = width;
    g_height = height;
}

// NaN fails the comparison with zero, but infinity passes it, hence the separate finite check.
void Screen::SetDpi(float dpi) { g_dpi = (dpi > 0.0f && std::isfinite(dpi)) ? dpi : DEFAULT_DPI; }

void Screen::Reset() {
    g_width = DEFAULT_WIDTH;
    g_height = DEFAULT_HEIGHT;
    g_dpi = DEFAULT_DPI;
}

}  // namespace engine
