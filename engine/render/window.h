// The game's window: an OpenGL 3.3 context on a resizable window, its events (close, resize,
// focus) and the swap that shows each frame, with vertical sync when the system offers it.
#pragma once

#include <memory>
#include <string>

#include "engine/render/render_surface.h"

namespace engine {

class SdlInput;

struct WindowSettings {
    std::string title = "busdefense";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    // For drawing under a display without showing anything (screenshots on a desktop).
    bool hidden = false;
};

class Window : public RenderSurface {
public:
    // Whether a window can be opened here (a display server answers).
    static bool DisplayAvailable();
    // None with the reason when the window or its context cannot be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool MakeCurrent() override;
    void Present() override;
    bool showsOnScreen() const override { return true; }

    // Handles the window's own events; false once the user asked to close it. Input events are
    // left for the input back end.
    bool ProcessEvents();
    bool closeRequested() const noexcept { return closeRequested_; }
    bool hasFocus() const noexcept { return focused_; }
    bool vsync() const noexcept { return vsync_; }
    void SetTitle(const std::string& title);

    // The input back end learns the window's size (for flipping y and scaling touches).
    void AttachInput(SdlInput* input);

private:
    Window() = default;
    void UpdateSize();
    void ApplyCursor();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SdlInput* input_ = nullptr;
    int width_ = 0, height_ = 0;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool vsync_ = false;
};

}  // namespace engine
