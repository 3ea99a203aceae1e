// The simulated input back end: state plus the event record the facade latches from.
#include "engine/input/simulated_input.h"

#include <string>
#include <utility>

#include "engine/core/debug.h"

namespace engine {

// Keeps scripted input as held state plus a queue of events. Setters check their argument against
// the current state, change it and then append an event, so the two stay in step; mouse position,
// scroll and the two capability flags are plain values without events. The Take methods empty what
// they return, so an event is delivered once.
void SimulatedInput::SetKey(KeyCode code, bool down) {
    int value = static_cast<int>(code);
    int mouse0 = static_cast<int>(KeyCode::Mouse0);
    // Mouse codes are handled first so that they never enter keys_: Mouse0 + 2 becomes button 2.
    if (value >= mouse0 && value < mouse0 + MOUSE_BUTTON_COUNT) {
        SetMouseButton(value - mouse0, down);
        return;
    }
    if (code == KeyCode::None || value < 0 || value >= KEY_CODE_LIMIT) return;
    bool held = keys_.count(value) != 0;
    if (held == down) return;
    if (down) {
        keys_.insert(value);
    } else {
        keys_.erase(value);
    }
    buttonEvents_.push_back({code, down});
}

// An index out of range is logged and changes nothing; repeating the current state is silently
// ignored.
void SimulatedInput::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= MOUSE_BUTTON_COUNT) {
        Debug::LogWarning("SimulatedInput: mouse button " + std::to_string(button) + " does not exist (0..6)");
        return;
    }
    bool& held = buttons_[static_cast<size_t>(button)];
    if (held == down) return;
    held = down;
    buttonEvents_.push_back({MouseButtonKey(button), down});
}

void SimulatedInput::BeginTouch(int fingerId, Vector2 position) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) {
        Debug::LogWarning("SimulatedInput: finger " + std::to_string(fingerId) + " is already down; moving it");
        MoveTouch(fingerId, position);
        return;
    }
    fingers_.emplace(fingerId, position);
    touchEvents_.push_back({fingerId, position, TouchPhase::Began});
}

void SimulatedInput::MoveTouch(int fingerId, Vector2 position) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end()) {
        Debug::LogWarning("SimulatedInput: finger " + std::to_string(fingerId) + " is not down; move ignored");
        return;
    }
    // Stored because a later lift without a position reports this one.
    it->second = position;
    touchEvents_.push_back({fingerId, position, TouchPhase::Moved});
}

// Shared end of the EndTouch and CancelTouch calls. A null position means the finger lifts where
// it was last seen.
void SimulatedInput::LiftFinger(int fingerId, const Vector2* position, TouchPhase phase) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end()) {
        Debug::LogWarning("SimulatedInput: finger " + std::to_string(fingerId) + " is not down; lift ignored");
        return;
    }
    // The last position must be read before the erase makes the iterator invalid.
    Vector2 at = position ? *position : it->second;
    fingers_.erase(it);
    touchEvents_.push_back({fingerId, at, phase});
}

void SimulatedInput::EndTouch(int fingerId) { LiftFinger(fingerId, nullptr, TouchPhase::Ended); }
void SimulatedInput::EndTouch(int fingerId, Vector2 position) { LiftFinger(fingerId, &position, TouchPhase::Ended); }
void SimulatedInput::CancelTouch(int fingerId) { LiftFinger(fingerId, nullptr, TouchPhase::Canceled); }

void SimulatedInput::ReleaseAll() {
    // Works on a copy, because SetKey erases from keys_ while the loop runs.
    std::set<int> keys = keys_;
    for (int code : keys) SetKey(static_cast<KeyCode>(code), false);
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) SetMouseButton(button, false);
    while (!fingers_.empty()) EndTouch(fingers_.begin()->first);
}

// Codes come out in ascending order, from the set; mouse buttons are not among them.
std::vector<KeyCode> SimulatedInput::KeysHeld() const {
    std::vector<KeyCode> out;
    out.reserve(keys_.size());
    for (int code : keys_) out.push_back(static_cast<KeyCode>(code));
    return out;
}

bool SimulatedInput::MouseButtonHeld(int button) const {
    if (button < 0 || button >= MOUSE_BUTTON_COUNT) return false;
    return buttons_[static_cast<size_t>(button)];
}

std::vector<ButtonEvent> SimulatedInput::TakeButtonEvents() { return std::exchange(buttonEvents_, {}); }
std::vector<TouchEvent> SimulatedInput::TakeTouchEvents() { return std::exchange(touchEvents_, {}); }
// SetScroll replaces the value rather than adding to it, and taking it resets it to zero.
Vector2 SimulatedInput::TakeScrollDelta() { return std::exchange(scroll_, Vector2{}); }

}  // namespace engine
