// SDL2 events to the input back-end interface.
#include "engine/input/sdl_input.h"

#include <SDL.h>

namespace engine {

namespace {

// SDL numbers the middle button 2 and the right one 3, while ours are 2 and 1, hence the explicit
// cases. From 6 up the index is one less: 6 gives 5, 7 gives 6, and 8 gives -1, meaning no such
// button.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return sdlButton >= 6 && sdlButton - 1 < MOUSE_BUTTON_COUNT ? sdlButton - 1 : -1;
    }
}

}  // namespace

// Returns None for keys without a code of ours, and Handle drops those events.
KeyCode SdlInput::KeyFromSdl(int32_t key) {
    // Printable keys and the control characters SDL shares with ASCII are our codes already.
    if (key > 0 && key < 128) return IsKnownKeyCode(key) ? static_cast<KeyCode>(key) : KeyCode::None;
    // SDL keeps F1 to F12 in one run and F13 to F15 in another, so each run is offset from its own
    // start. F3 is 2 past SDLK_F1 and gives 282 + 2 = 284.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F15)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + (key - SDLK_F13));
    // In SDL the keypad 0 follows 9 instead of preceding 1, so it is handled in the switch below.
    // SDLK_KP_3 gives 257 + 2 = 259, Keypad3.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_LGUI: return KeyCode::LeftWindows;
        case SDLK_RGUI: return KeyCode::RightWindows;
        case SDLK_MODE: return KeyCode::AltGr;
        case SDLK_HELP: return KeyCode::Help;
        case SDLK_PRINTSCREEN: return KeyCode::Print;
        case SDLK_SYSREQ: return KeyCode::SysReq;
        case SDLK_PAUSE: return KeyCode::Pause;
        case SDLK_MENU: return KeyCode::Menu;
        case SDLK_CLEAR: return KeyCode::Clear;
        default: return KeyCode::None;
    }
}

// Failure does not throw: it leaves the reason in error_ and ok_ unset, after which Poll does
// nothing.
SdlInput::SdlInput() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL events cannot start: ") + SDL_GetError();
        return;
    }
    // Both directions of SDL's own mouse/touch synthesis are left on but ignored below, so
    // that the facade's touch-as-mouse and our mouse-as-touch are the only translations.
    ok_ = true;
}

SdlInput::~SdlInput() {
    // SDL counts subsystem starts, so a quit must match a start that succeeded; otherwise it could
    // end events for another user of SDL.
    if (ok_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Turning it off during a press cancels the finger the mouse was holding, so no touch is left
// without an end. Turning it on while the button is already down starts no touch until the next
// press.
void SdlInput::SetMouseAsTouch(bool on) {
    if (!on && mouseFinger_ >= 0) {
        touchEvents_.push_back({mouseFinger_, mouse_, TouchPhase::Canceled});
        usedFingers_.erase(mouseFinger_);
        mouseFinger_ = -1;
    }
    mouseAsTouch_ = on;
}

// Window size is in the units of SDL mouse events, pixel size in drawable pixels; they differ on
// high-density displays. A non-positive window size is ignored, which also keeps FromWindow from
// dividing by zero. A missing pixel size falls back to the window size.
void SdlInput::SetWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    if (width <= 0 || height <= 0) return;
    windowW_ = width;
    windowH_ = height;
    pixelW_ = pixelWidth > 0 ? pixelWidth : width;
    pixelH_ = pixelHeight > 0 ? pixelHeight : height;
    sizeKnown_ = true;
}

// Fills in the size from the current GL window if SetWindowSize has not been called yet. Until
// video is up and a context is current it does nothing, and the next Poll tries again. Once a size
// is known, it is not read again here.
void SdlInput::EnsureSize() {
    if (sizeKnown_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &pw, &ph);
        SetWindowSize(ww, wh, pw, ph);
    }
}

// Scales window units to pixels and flips y, as SDL counts from the top. With an 800x600 window
// and 1600x1200 pixels, (100, 50) becomes (200, 1100). Without a known size the point is returned
// as it is, unflipped.
Vector2 SdlInput::FromWindow(float x, float y) const {
    if (!sizeKnown_) return {x, y};
    float sx = static_cast<float>(pixelW_) / static_cast<float>(windowW_);
    float sy = static_cast<float>(pixelH_) / static_cast<float>(windowH_);
    return {x * sx, static_cast<float>(pixelH_) - y * sy};
}

// SDL gives finger positions as fractions of the window from the top left. At 1600x1200 pixels,
// (0.25, 0.25) becomes (400, 900).
Vector2 SdlInput::FromNormalised(float x, float y) const {
    if (!sizeKnown_) return {x, 1.0f - y};
    return {x * static_cast<float>(pixelW_), (1.0f - y) * static_cast<float>(pixelH_)};
}

// Takes the lowest free id: with 0 and 2 in use it returns 1. Real fingers and the mouse finger
// draw from the same set, so their ids cannot clash. Whoever ends the touch must erase the id
// again.
int SdlInput::AllocateFinger() {
    int id = 0;
    while (usedFingers_.count(id)) ++id;
    usedFingers_.insert(id);
    return id;
}

// The size is settled before any event is handled, since positions are converted on arrival.
// Events are taken in batches of 64 until none remain. Those outside the given type range, such as
// quit and window events, stay queued for other code.
void SdlInput::Poll() {
    if (!ok_) return;
    EnsureSize();
    SDL_PumpEvents();
    SDL_Event events[64];
    int n = 0;
    while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_KEYDOWN, SDL_MULTIGESTURE)) > 0)
        for (int i = 0; i < n; ++i) Handle(&events[i]);
}

// Updates the held state and appends to the lists that the Take methods empty. Event types without
// a case are dropped.
void SdlInput::Handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;
            KeyCode code = KeyFromSdl(e.key.keysym.sym);
            if (code == KeyCode::None) return;
            bool down = e.type == SDL_KEYDOWN;
            int value = static_cast<int>(code);
            // Records a change of state only, so a second down, or an up for a key not held, adds
            // no event. Presses and releases of a code therefore alternate.
            if (down == (keys_.count(value) != 0)) return;
            if (down) keys_.insert(value);
            else keys_.erase(value);
            buttonEvents_.push_back({code, down});
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            mouse_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // The mouse finger exists between press and release, so plain hovering produces no
            // touch events.
            if (mouseFinger_ >= 0) touchEvents_.push_back({mouseFinger_, mouse_, TouchPhase::Moved});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int button = MouseButtonIndex(e.button.button);
            if (button < 0) return;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The button event carries its own position, so the press and the touch below use the
            // exact place even without a preceding motion event.
            mouse_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool& held = buttons_[static_cast<size_t>(button)];
            if (held != down) {
                held = down;
                buttonEvents_.push_back({MouseButtonKey(button), down});
            }
            if (mouseAsTouch_ && button == 0) {
                if (down && mouseFinger_ < 0) {
                    mouseFinger_ = AllocateFinger();
                    touchEvents_.push_back({mouseFinger_, mouse_, TouchPhase::Began});
                } else if (!down && mouseFinger_ >= 0) {
                    // The event is queued before the id is freed. A new press in the same frame
                    // may reuse the id, and the list then reads Ended followed by Began, which
                    // keeps the two touches apart.
                    touchEvents_.push_back({mouseFinger_, mouse_, TouchPhase::Ended});
                    usedFingers_.erase(mouseFinger_);
                    mouseFinger_ = -1;
                }
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With a flipped ("natural") direction SDL reports opposite signs; multiplying by -1
            // brings them back to the usual sense.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // Adds up, since several wheel events can arrive between two TakeScrollDelta calls.
            scroll_ += Vector2(e.wheel.preciseX * sign, e.wheel.preciseY * sign);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // The device id is part of the key because finger ids are told apart within a touch
            // device, not across devices.
            auto key =
                std::make_pair(static_cast<int64_t>(e.tfinger.touchId), static_cast<int64_t>(e.tfinger.fingerId));
            Vector2 at = FromNormalised(e.tfinger.x, e.tfinger.y);
            auto it = fingers_.find(key);
            if (e.type == SDL_FINGERDOWN) {
                // A repeated down for a tracked finger becomes a move, so the id stays the same
                // and no second Began is sent.
                if (it != fingers_.end()) {
                    touchEvents_.push_back({it->second, at, TouchPhase::Moved});
                    return;
                }
                int id = AllocateFinger();
                fingers_.emplace(key, id);
                touchEvents_.push_back({id, at, TouchPhase::Began});
                return;
            }
            // A motion or release of a finger whose down was not seen has no id to report under.
            if (it == fingers_.end()) return;
            if (e.type == SDL_FINGERMOTION) {
                touchEvents_.push_back({it->second, at, TouchPhase::Moved});
                return;
            }
            // The id is read through the iterator in this line and the next, so the map entry has
            // to be erased last.
            touchEvents_.push_back({it->second, at, TouchPhase::Ended});
            usedFingers_.erase(it->second);
            fingers_.erase(it);
            return;
        }
        default: return;
    }
}

std::vector<KeyCode> SdlInput::KeysHeld() const {
    std::vector<KeyCode> out;
    out.reserve(keys_.size());
    for (int code : keys_) out.push_back(static_cast<KeyCode>(code));
    return out;
}

bool SdlInput::MouseButtonHeld(int button) const {
    // The range test guards the array index, so an unknown button reads as not held.
    return button >= 0 && button < MOUSE_BUTTON_COUNT && buttons_[static_cast<size_t>(button)];
}

// Mouse-as-touch counts as support, so a machine without a touch screen reports touch while it is
// on.
bool SdlInput::TouchSupported() const { return mouseAsTouch_ || (ok_ && SDL_GetNumTouchDevices() > 0); }

// Exchange returns the collected events and leaves an empty list, so each event is delivered once.
// The two methods below work the same way.
std::vector<ButtonEvent> SdlInput::TakeButtonEvents() { return std::exchange(buttonEvents_, {}); }
std::vector<TouchEvent> SdlInput::TakeTouchEvents() { return std::exchange(touchEvents_, {}); }
Vector2 SdlInput::TakeScrollDelta() { return std::exchange(scroll_, Vector2{}); }

}  // namespace engine
