// The windowed loop and off-screen screenshots of the busdefense program.
#include "app/window.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_surface.h"
#include "engine/render/screen_capture.h"
#include "engine/render/window.h"

namespace busdefense {

using Clock = std::chrono::steady_clock;

bool DisplayAvailable() { return engine::Window::DisplayAvailable(); }

int RunWindowed(engine::Engine& engine, const WindowOptions& options) {
    (void)engine;  // the running engine: Graphics and Input act on it
    engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.vsync = options.vsync;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings, error);
    // Input and Graphics have not been touched yet, so there is nothing to put back on this path.
    if (!window) {
        engine::Debug::LogError("cannot open the window: " + error);
        return 1;
    }
    engine::SdlInput input;
    // Missing input is only a warning: the window still opens and the game still runs.
    if (!input.ok()) engine::Debug::LogWarning("no input from the window: " + input.error());
    input.SetMouseAsTouch(options.mouseAsTouch);
    window->AttachInput(&input);
    engine::IInputBackend* previousInput = engine::Input::GetBackend();
    engine::RenderSurface* previousSurface = engine::Graphics::surface();
    engine::Input::SetBackend(&input);
    engine::Graphics::SetSurface(window.get());

    // The max keeps a maxFps of 0 from dividing by zero. At 60 the budget is about 16.7 ms.
    const auto budget = std::chrono::duration<double>(1.0 / std::max(1, options.maxFps));
    auto last = Clock::now();
    double elapsed = 0;
    while (window->ProcessEvents()) {
        auto start = Clock::now();
        // Measured from start to start, so the previous frame's present and sleep are included.
        double dt = std::chrono::duration<double>(start - last).count();
        last = start;
        // A 2 s stall is stepped as 0.1 s by default, and the near-zero first frame as 0.0001 s,
        // so the step is never zero.
        dt = std::clamp(dt, 1e-4, options.maxFrameTime);
        engine.Step(dt);
        window->Present();
        elapsed += dt;
        if (options.seconds > 0 && elapsed >= options.seconds) break;
        // Asked after Present, so the frame that brought the outcome is still shown.
        if (options.stop && options.stop()) break;
        // Vertical sync paces the swap; without it, sleep off the rest of the frame's time.
        if (!window->vsync()) {
            // A frame that took 5 ms sleeps about 11.7 ms at 60 frames per second; one over budget
            // does not sleep.
            auto spent = Clock::now() - start;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    // Both were set as raw pointers to locals, so they are replaced before the window and its
    // input are destroyed.
    engine::Graphics::SetSurface(previousSurface);
    engine::Input::SetBackend(previousInput);
    return 0;
}

// Defined here, like the destructor, because the header only declares OffscreenSurface and
// unique_ptr needs the full type to delete it.
OffscreenCapture::OffscreenCapture() = default;

OffscreenCapture::~OffscreenCapture() {
    // Only this object's own surface is removed; one set by other code since then stays. Without a
    // current engine there is nothing to detach from.
    if (surface_ && engine::Engine::Current() && engine::Graphics::surface() == surface_.get())
        engine::Graphics::SetSurface(nullptr);
}

bool OffscreenCapture::Start(int width, int height, std::string& error) {
    surface_ = engine::OffscreenSurface::Create(width, height, error);
    if (!surface_) return false;
    engine::Graphics::SetSurface(surface_.get());
    return true;
}

bool OffscreenCapture::Write(const std::string& file, std::string& error) {
    if (!surface_) {
        error = "nothing was drawn off screen";
        return false;
    }
    // No frame yet (a run of zero frames): draw the scene as it stands.
    if (!engine::ScreenCapture::CaptureScreenshot(file, error)) {
        // A failed first capture is taken to mean that no frame exists, so it is tried once more
        // after drawing; a second failure is final.
        if (!engine::Graphics::RenderNow()) return false;
        return engine::ScreenCapture::CaptureScreenshot(file, error);
    }
    return true;
}

}  // namespace busdefense
