// The interface the Input facade polls once per frame: the raw state of keys, mouse and touches.
// The simulated back end (tests, the scene runner) and a window back end implement it.
#pragma once

#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

// A key or mouse button (as Mouse0..Mouse6) going down or up.
struct ButtonEvent {
    KeyCode code = KeyCode::None;
    bool down = false;
};

// What the back end saw happen to a finger: Began, Moved, Ended or Canceled. Phases within a
// frame (Stationary, and spreading a tap over two frames) are the facade's business.
struct TouchEvent {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

class IInputBackend {
public:
    virtual ~IInputBackend() = default;

    // Called first thing in every Input::BeginFrame: gather what happened since the last call.
    virtual void Poll() {}

    // Keyboard keys held now (not mouse buttons).
    virtual std::vector<KeyCode> KeysHeld() const = 0;
    // Buttons 0 left, 1 right, 2 middle, up to 6.
    virtual bool MouseButtonHeld(int button) const = 0;
    // Screen pixels, origin bottom-left.
    virtual Vector2 MousePosition() const = 0;
    virtual bool MousePresent() const = 0;
    virtual bool TouchSupported() const = 0;

    // The following hand over and forget what accumulated since the previous frame.
    // Presses and releases in order, keys and mouse buttons alike. A back end that knows only
    // the held state may return none: the facade then compares states, but a press and release
    // between two frames is only seen through events.
    virtual std::vector<ButtonEvent> TakeButtonEvents() { return {}; }
    virtual std::vector<TouchEvent> TakeTouchEvents() { return {}; }
    virtual Vector2 TakeScrollDelta() { return {}; }
};

}  // namespace engine
