// The SDL2 window and its OpenGL context. Only this file and the SDL input back end see SDL.
#include "engine/render/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/debug.h"
#include "engine/input/sdl_input.h"
#include "engine/render/cursor.h"
#include "engine/render/gl/context_switch.h"
#include "engine/render/screen.h"

namespace engine {

// Owns an SDL window and its OpenGL 3.3 core context, and passes size, focus and close requests on
// to the engine. Open acquires the video subsystem, window and context in that order, and the
// destructor gives them back in reverse. ProcessEvents takes window events off the queue and
// refreshes the size, which goes to Screen and the attached input; Present settles the cursor
// before it swaps buffers. The window and offscreen contexts take turns, so the offscreen one is
// released before this one is made current.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

bool Window::DisplayAvailable() {
    // The environment is checked first, so a machine without a display is answered without
    // starting SDL. The two named drivers show nothing on a screen.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing; either one of the two is enough.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Undoes the probe above. SDL counts subsystem starts, so a window that is already open keeps
    // its video.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // The attributes have to be set before the window is created, because they decide its pixel
    // format and the context it can carry.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Opening a GL window makes contexts current (SDL probes GLX with one of its own).
    render_detail::ReleaseOffscreenContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Each side falls back by itself: 0 by 600 opens as 1280 by 600.
    int w = settings.width > 0 ? settings.width : 1280, h = settings.height > 0 ? settings.height : 720;
    std::unique_ptr<Window> win(new Window());
    win->impl_ = std::make_unique<Impl>();
    win->impl_->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win->impl_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // With impl_ gone the destructor returns at once, so the video subsystem is given back
        // here, and only once.
        win->impl_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    win->impl_->context = SDL_GL_CreateContext(win->impl_->window);
    if (!win->impl_->context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(win->impl_->window, win->impl_->context);
    if (settings.vsync) {
        // Adaptive sync first, then plain; without either the caller paces frames itself.
        win->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(win->impl_->window), &ddpi, nullptr, nullptr) == 0)
        Screen::SetDpi(ddpi);
    win->UpdateSize();
    return win;
}

// Also runs for a window that Open gave up on: without a context, only the window and the video
// subsystem are released.
Window::~Window() {
    if (!impl_) return;
    if (impl_->context) {
        ReleaseDevice();
        SDL_GL_MakeCurrent(impl_->window, nullptr);
        SDL_GL_DeleteContext(impl_->context);
    }
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace render_detail {

void ReleaseWindowContext() {
    // SDL is asked for a context only while its video subsystem runs, so this does nothing before
    // a window has been opened.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext())
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

}  // namespace render_detail

bool Window::MakeCurrent() {
    if (!impl_ || !impl_->context) return false;
    // Leaves early when nothing has to change, which also spares the offscreen release.
    if (SDL_GL_GetCurrentContext() == impl_->context) return true;
    render_detail::ReleaseOffscreenContext();
    return SDL_GL_MakeCurrent(impl_->window, impl_->context) == 0;
}

void Window::Present() {
    if (!impl_ || !impl_->window) return;
    ApplyCursor();
    SDL_GL_SwapWindow(impl_->window);
}

// The system cursor gives way to the drawn image, and follows the cursor's lock.
void Window::ApplyCursor() {
    const CursorLockMode lock = Cursor::lockState();
    // A cursor image, a hidden cursor or a locked one each turn the system cursor off.
    const bool system = Cursor::visible() && !Cursor::texture() && lock != CursorLockMode::Locked;
    // This runs on every Present, so each of the three settings is read first and written only
    // when it differs.
    if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != system) SDL_ShowCursor(system ? SDL_ENABLE : SDL_DISABLE);
    const SDL_bool relative = lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE;
    if (SDL_GetRelativeMouseMode() != relative) SDL_SetRelativeMouseMode(relative);
    const SDL_bool grab = lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE;
    if (SDL_GetWindowGrab(impl_->window) != grab) SDL_SetWindowGrab(impl_->window, grab);
}

void Window::UpdateSize() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
    // On a high-DPI display a window of 1280 by 720 units may hold 2560 by 1440 pixels. The pixel
    // size is kept, with the window size as fallback, and the input back end gets both.
    width_ = pw > 0 ? pw : ww;
    height_ = ph > 0 ? ph : wh;
    // A zero size leaves Screen with its last resolution.
    if (width_ > 0 && height_ > 0) Screen::SetResolution(width_, height_);
    if (input_) input_->SetWindowSize(ww, wh, width_, height_);
}

void Window::AttachInput(SdlInput* input) {
    input_ = input;
    // Hands over the size at once; otherwise the input would not learn it until the next resize.
    if (impl_ && impl_->window) UpdateSize();
}

bool Window::ProcessEvents() {
    if (!impl_ || !impl_->window) return false;
    // SDL_PeepEvents does not gather events itself, so the queue has to be filled first.
    SDL_PumpEvents();
    // The queue is drained in batches: 40 waiting events come as 32, then 8, and the next read of
    // 0 ends the loop.
    SDL_Event events[32];
    int n = 0;
    // Application, display and window events; input events stay queued for the input back end.
    while ((n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_KEYDOWN - 1)) > 0) {
        for (int i = 0; i < n; ++i) {
            const SDL_Event& e = events[i];
            if (e.type == SDL_QUIT) closeRequested_ = true;
            if (e.type != SDL_WINDOWEVENT) continue;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
                default: break;
            }
        }
    }
    // Clipboard, drop, audio-device and user events: nobody reads them yet; keep the queue short.
    SDL_FlushEvents(SDL_CLIPBOARDUPDATE, SDL_LASTEVENT);
    // Nothing in this loop clears the flag, so a close request that arrived earlier still gives
    // false.
    return !closeRequested_;
}

void Window::SetTitle(const std::string& title) {
    if (impl_ && impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

}  // namespace engine
