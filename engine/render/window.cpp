// The SDL2 window and its OpenGL context. Only this file and the SDL input back end see SDL.
#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/debug.h"
#include "engine/input/sdl_input.h"
#include "engine/render/cursor.h"
#include "engine/render/gl/context_switch.h"
#include "engine/render/screen.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Cursor* cursor = nullptr;  // the picture made from Cursor's texture, if any
    uint64_t cursorChanges = 0;
};

namespace {

// A colour pointer from the texture (rows bottom-up) and its top-left hotspot; none when SDL
// cannot make one, and the system arrow is kept.
SDL_Cursor* MakeCursor(const Texture2D& texture, Vector2 hotspot) {
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0 || texture.rawData().size() < static_cast<size_t>(w) * h * 4) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const uint8_t* pixels = texture.rawData().data();
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    pixels + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4);
    const int hx = std::clamp(static_cast<int>(hotspot.x), 0, w - 1);
    const int hy = std::clamp(static_cast<int>(hotspot.y), 0, h - 1);
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hx, hy);
    SDL_FreeSurface(surface);
    return cursor;
}

}  // namespace

bool Window::DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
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
    int w = settings.width > 0 ? settings.width : 1280, h = settings.height > 0 ? settings.height : 720;
    std::unique_ptr<Window> win(new Window());
    win->impl_ = std::make_unique<Impl>();
    win->impl_->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win->impl_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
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

Window::~Window() {
    if (!impl_) return;
    if (impl_->context) {
        ReleaseDevice();
        SDL_GL_MakeCurrent(impl_->window, nullptr);
        SDL_GL_DeleteContext(impl_->context);
    }
    if (impl_->cursor) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(impl_->cursor);
    }
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace render_detail {

void ReleaseWindowContext() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext())
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

}  // namespace render_detail

bool Window::MakeCurrent() {
    if (!impl_ || !impl_->context) return false;
    if (SDL_GL_GetCurrentContext() == impl_->context) return true;
    render_detail::ReleaseOffscreenContext();
    return SDL_GL_MakeCurrent(impl_->window, impl_->context) == 0;
}

void Window::Present() {
    if (!impl_ || !impl_->window) return;
    SDL_GL_SwapWindow(impl_->window);
    if (Cursor::changes() == impl_->cursorChanges) return;
    impl_->cursorChanges = Cursor::changes();
    SDL_Cursor* next = Cursor::texture() ? MakeCursor(*Cursor::texture(), Cursor::hotspot()) : nullptr;
    SDL_SetCursor(next ? next : SDL_GetDefaultCursor());
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    impl_->cursor = next;
}

void Window::UpdateSize() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
    width_ = pw > 0 ? pw : ww;
    height_ = ph > 0 ? ph : wh;
    if (width_ > 0 && height_ > 0) Screen::SetResolution(width_, height_);
    if (input_) input_->SetWindowSize(ww, wh, width_, height_);
}

void Window::AttachInput(SdlInput* input) {
    input_ = input;
    if (impl_ && impl_->window) UpdateSize();
}

bool Window::ProcessEvents() {
    if (!impl_ || !impl_->window) return false;
    SDL_PumpEvents();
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
    return !closeRequested_;
}

void Window::SetTitle(const std::string& title) {
    if (impl_ && impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

}  // namespace engine
