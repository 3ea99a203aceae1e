// A scriptable input back end without a window: tests and the scene runner press keys, move the
// mouse and touch the screen through it. Every change is also recorded as an event, so a press
// and release between two frames is seen as a press in one frame and a release in the next.
#pragma once

#include <array>
#include <map>
#include <set>
#include <vector>

#include "engine/input/input_backend.h"

namespace engine {

class SimulatedInput : public IInputBackend {
public:
    // Mouse0..Mouse6 are routed to the mouse buttons. Setting the state a key already has does
    // nothing (no repeated presses).
    void SetKey(KeyCode code, bool down);
    void PressKey(KeyCode code) { SetKey(code, true); }
    void ReleaseKey(KeyCode code) { SetKey(code, false); }

    void SetMousePosition(Vector2 position) { mousePosition_ = position; }
    void SetMouseButton(int button, bool down);
    // The scroll delta of the next frame only.
    void SetScroll(Vector2 delta) { scroll_ = delta; }
    void SetMousePresent(bool present) { mousePresent_ = present; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }

    // Beginning a finger that is already down moves it; moving or lifting a finger that is not
    // down is ignored with a warning.
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId);
    void EndTouch(int fingerId, Vector2 position);
    void CancelTouch(int fingerId);
    bool IsTouching(int fingerId) const { return fingers_.count(fingerId) != 0; }

    // Lifts every key, button and finger (as events, so releases are still seen).
    void ReleaseAll();

    std::vector<KeyCode> KeysHeld() const override;
    bool MouseButtonHeld(int button) const override;
    Vector2 MousePosition() const override { return mousePosition_; }
    bool MousePresent() const override { return mousePresent_; }
    bool TouchSupported() const override { return touchSupported_; }
    std::vector<ButtonEvent> TakeButtonEvents() override;
    std::vector<TouchEvent> TakeTouchEvents() override;
    Vector2 TakeScrollDelta() override;

private:
    void LiftFinger(int fingerId, const Vector2* position, TouchPhase phase);

    std::set<int> keys_;
    std::array<bool, MOUSE_BUTTON_COUNT> buttons_{};
    Vector2 mousePosition_;
    Vector2 scroll_;
    bool mousePresent_ = true;
    bool touchSupported_ = true;
    std::map<int, Vector2> fingers_;
    std::vector<ButtonEvent> buttonEvents_;
    std::vector<TouchEvent> touchEvents_;
};

}  // namespace engine
