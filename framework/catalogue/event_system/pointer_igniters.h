// Igniters fired by the pointer: over world colliders (enter, exit, a key pressed or held while
// hovering, a key-up ray from the camera), and through the event-system service (clicks and
// holds of each mouse button, UI enter and exit, a click that stores where the ray hit).
#pragma once

#include <array>

#include "engine/input/key_code.h"
#include "engine/physics/physics_types.h"
#include "engine/render/pointer_events.h"
#include "engine/ui/event_interfaces.h"
#include "framework/core/igniter.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

// ---- pointer over the object's collider ---------------------------------------------------

class IgniterMouseEnter : public Igniter, public engine::IMouseReceiver {
    ENGINE_OBJECT(IgniterMouseEnter, Igniter)
public:
    void OnMouseEnter() override;
};

class IgniterMouseExit : public Igniter, public engine::IMouseReceiver {
    ENGINE_OBJECT(IgniterMouseExit, Igniter)
public:
    void OnMouseExit() override;
};

// Fires when the key goes down while the pointer is over the object.
class IgniterHoverPressKey : public Igniter, public engine::IMouseReceiver {
    ENGINE_OBJECT(IgniterHoverPressKey, Igniter)
public:
    engine::KeyCode keyCode = engine::KeyCode::E;
    bool isMouseOver = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("keyCode", keyCode);
        v("isMouseOver", isMouseOver);
    }

    void OnMouseEnter() override;
    void OnMouseExit() override;
    // A disabled igniter is not told when the pointer comes or goes: it looks again.
    void OnEnable() override;
    void Update() override;
};

// A key held over the object: fires on its release after holdTime (OnKeyUp), or as soon as
// holdTime has passed while it is still held (OnTimeout); once per press.
class IgniterHoverHoldKey : public Igniter, public engine::IMouseReceiver {
    ENGINE_OBJECT(IgniterHoverHoldKey, Igniter)
public:
    enum class ReleaseType { OnKeyUp = 0, OnTimeout = 1 };

    engine::KeyCode keyCode = engine::KeyCode::E;
    float holdTime = 0.5f;
    ReleaseType execute = ReleaseType::OnKeyUp;
    bool isPressing = false;
    bool isMouseOver = false;
    float downTime = -9999;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("keyCode", keyCode);
        v("holdTime", holdTime);
        v("execute", execute);
        v("isPressing", isPressing);
        v("isMouseOver", isMouseOver);
        v("downTime", downTime);
    }

    void OnMouseEnter() override;
    void OnMouseExit() override;
    void OnEnable() override;
    void Update() override;
};

// When `key` goes up, a ray from the hooked camera through the pointer: fires when its nearest
// hit is this object's collider, storing the object into storeCollider first.
class IgniterCursorRaycast : public Igniter {
    ENGINE_OBJECT(IgniterCursorRaycast, Igniter)
public:
    engine::KeyCode key = engine::KeyCode::Mouse0;
    Orvane::Variables::VariableProperty storeCollider;
    std::array<engine::RaycastHit, 1> hitBuffer{};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("key", key);
        v("storeCollider", storeCollider);
    }

    void Update() override;
};

// ---- UI pointer events (world objects take them through the camera's physics raycaster) ----

class IgniterMouseLeftClick : public Igniter, public engine::IPointerClickHandler {
    ENGINE_OBJECT(IgniterMouseLeftClick, Igniter)
public:
    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

class IgniterMouseMiddleClick : public Igniter, public engine::IPointerClickHandler {
    ENGINE_OBJECT(IgniterMouseMiddleClick, Igniter)
public:
    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

class IgniterMouseRightClick : public Igniter, public engine::IPointerClickHandler {
    ENGINE_OBJECT(IgniterMouseRightClick, Igniter)
public:
    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

// A mouse button pressed on the object and held: tracking starts at the press and stops when
// the pointer leaves the object or the button goes up. OnTimeout fires once the hold passes
// holdTime while the button is still down; OnMouseUp fires at the release if it did.
class IgniterMouseHold : public Igniter,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerExitHandler {
    ENGINE_OBJECT(IgniterMouseHold, Igniter)
public:
    enum class ReleaseType { OnMouseUp = 0, OnTimeout = 1 };

    float holdTime = 0.5f;
    ReleaseType execute = ReleaseType::OnMouseUp;
    float downTime = -999;
    bool isPressing = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("holdTime", holdTime);
        v("execute", execute);
        v("downTime", downTime);
        v("isPressing", isPressing);
    }

    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    // The pointer button this igniter listens to (0 left, 1 right, 2 middle).
    virtual int MouseButton() const = 0;

protected:
    IgniterMouseHold() = default;
};

class IgniterMouseHoldLeft : public IgniterMouseHold {
    ENGINE_OBJECT(IgniterMouseHoldLeft, IgniterMouseHold)
public:
    static constexpr int MOUSE_BUTTON = 0;
    int MouseButton() const override { return MOUSE_BUTTON; }
};

class IgniterMouseHoldMiddle : public IgniterMouseHold {
    ENGINE_OBJECT(IgniterMouseHoldMiddle, IgniterMouseHold)
public:
    static constexpr int MOUSE_BUTTON = 2;
    int MouseButton() const override { return MOUSE_BUTTON; }
};

class IgniterMouseHoldRight : public IgniterMouseHold {
    ENGINE_OBJECT(IgniterMouseHoldRight, IgniterMouseHold)
public:
    static constexpr int MOUSE_BUTTON = 1;
    int MouseButton() const override { return MOUSE_BUTTON; }
};

class IgniterOnMouseEnterUI : public Igniter, public engine::IPointerEnterHandler {
    ENGINE_OBJECT(IgniterOnMouseEnterUI, Igniter)
public:
    void Start() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
};

class IgniterOnMouseExitUI : public Igniter, public engine::IPointerExitHandler {
    ENGINE_OBJECT(IgniterOnMouseExitUI, Igniter)
public:
    void Start() override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
};

// A click with mouseButton: stores the world point of the pointer's ray hit into
// storeWorldPosition (with this object as invoker), then fires.
class IgniterRaycastMousePosition : public Igniter, public engine::IPointerClickHandler {
    ENGINE_OBJECT(IgniterRaycastMousePosition, Igniter)
public:
    engine::PointerEventData::InputButton mouseButton = engine::PointerEventData::InputButton::Left;
    Orvane::Variables::VariableProperty storeWorldPosition;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mouseButton", mouseButton);
        v("storeWorldPosition", storeWorldPosition);
    }

    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace Orvane::Core
