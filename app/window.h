// The program's window and off-screen drawing: `play` in a window with real input and frame
// pacing, and the PNG screenshots of `play --screenshot` and `run --screenshot`.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
class OffscreenSurface;
}  // namespace engine

namespace busdefense {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool vsync = true;
    // The left mouse button also acts as a finger, to try the touch controls on a desktop.
    bool mouseAsTouch = false;
    // Stop after this much real time (0: when the window is closed).
    double seconds = 0;
    // Frames longer than this are stepped as this long (after a stall, say), so the game does
    // not jump ahead.
    double maxFrameTime = 0.1;
    // Without vertical sync, frames are paced to this rate.
    int maxFps = 60;
    // Asked after every frame; true closes the window (the autoplay bot has an outcome, say).
    std::function<bool()> stop;
};

// Whether a window can be opened here (a display answers).
bool DisplayAvailable();

// Opens the window on the running engine, feeds it real input, and steps it with the real frame
// time until the window is closed. 0 when it ran; 1 (with the reason logged) when no window
// could be opened. The input back end and drawing surface set before are put back afterwards.
int RunWindowed(engine::Engine& engine, const WindowOptions& options);

// Draws every frame of the running engine off screen, for a screenshot at the end.
class OffscreenCapture {
public:
    OffscreenCapture();
    ~OffscreenCapture();
    OffscreenCapture(const OffscreenCapture&) = delete;
    OffscreenCapture& operator=(const OffscreenCapture&) = delete;

    // From now on frames are drawn at this size; false with the reason when nothing can draw here.
    bool Start(int width, int height, std::string& error);
    // The last frame drawn, as a PNG.
    bool Write(const std::string& file, std::string& error);

private:
    std::unique_ptr<engine::OffscreenSurface> surface_;
};

}  // namespace busdefense
