// The SDL2 input back end for the window: keyboard, mouse buttons, motion and wheel, and
// touches, taken off SDL's event queue once per frame. Optionally the left mouse button acts
// as a finger, so that touch controls can be tried on a desktop. SDL stays inside the .cpp.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_backend.h"

namespace engine {

class SdlInput : public IInputBackend {
public:
    // Starts SDL's event queue (no window needed); ok() tells whether that worked.
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    bool ok() const noexcept { return ok_; }
    const std::string& error() const noexcept { return error_; }

    // While on, pressing, dragging and releasing the left button is also a finger (the lowest
    // free finger id), and touch is reported as supported.
    void SetMouseAsTouch(bool on);
    bool mouseAsTouch() const noexcept { return mouseAsTouch_; }

    // The window's size in its own units and in pixels. SDL reports the mouse in window units
    // with y down; the facade wants pixels with y up. Until told, the first window found is asked.
    void SetWindowSize(int width, int height, int pixelWidth, int pixelHeight);

    // The SDL key symbol's KeyCode, None for keys the engine does not name.
    static KeyCode KeyFromSdl(int32_t sdlKey);

    void Poll() override;
    std::vector<KeyCode> KeysHeld() const override;
    bool MouseButtonHeld(int button) const override;
    Vector2 MousePosition() const override { return mouse_; }
    bool MousePresent() const override { return true; }
    bool TouchSupported() const override;
    std::vector<ButtonEvent> TakeButtonEvents() override;
    std::vector<TouchEvent> TakeTouchEvents() override;
    Vector2 TakeScrollDelta() override;

private:
    void Handle(const void* sdlEvent);
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;
    int AllocateFinger();
    void EnsureSize();

    bool ok_ = false;
    std::string error_;
    bool mouseAsTouch_ = false;
    int mouseFinger_ = -1;  // the finger the mouse holds down, -1 for none
    int windowW_ = 0, windowH_ = 0, pixelW_ = 0, pixelH_ = 0;
    bool sizeKnown_ = false;

    std::set<int> keys_;
    std::array<bool, MOUSE_BUTTON_COUNT> buttons_{};
    Vector2 mouse_;
    Vector2 scroll_;
    std::map<std::pair<int64_t, int64_t>, int> fingers_;  // (device, SDL finger) -> our id
    std::set<int> usedFingers_;
    std::vector<ButtonEvent> buttonEvents_;
    std::vector<TouchEvent> touchEvents_;
};

}  // namespace engine
