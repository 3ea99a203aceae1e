// Mouse and touch events on world colliders. Once per frame (FramePhase::Pointer) a ray of the
// main camera through the pointer finds the nearest collider; the behaviours of its object that
// derive from IMouseReceiver are told when the pointer enters, stays over, leaves, presses,
// drags and releases. The pointer is the first touch when fingers are down, else the mouse.
#pragma once

#include <functional>

#include "engine/core/math/vector2.h"

namespace engine {

class Engine;
class GameObject;

// A behaviour opts in by also deriving from this. Only behaviours that are active and enabled
// are told. A hit collider's object is told, and so is the object of its rigidbody when that
// is another one.
class IMouseReceiver {
public:
    virtual ~IMouseReceiver() = default;

    virtual void OnMouseEnter() {}
    // Every frame while the pointer is over the object, starting with the frame it entered.
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
    // The left button (or a finger) went down over the object.
    virtual void OnMouseDown() {}
    // Every frame after OnMouseDown while the button is held, wherever the pointer is.
    virtual void OnMouseDrag() {}
    // The button went up after a down on this object, wherever the pointer is.
    virtual void OnMouseUp() {}
    // After OnMouseUp, only when the pointer is still over the object it went down on.
    virtual void OnMouseUpAsButton() {}
};

class PointerEvents {
public:
    // Returns true while the pointer (screen pixels) is over something that takes it before the
    // world, such as UI: world objects are then neither hovered nor pressed. A press already
    // made still drags and releases. For the running engine; an empty function clears it.
    using Blocker = std::function<bool(Vector2 screenPosition)>;
    static void SetBlocker(Blocker blocker);

    // Layer that pointer rays (and other raycasts by default) pass through.
    static constexpr int IGNORE_RAYCAST_LAYER = 2;

    // What the pointer is over and what it pressed, as of the last pointer phase.
    static GameObject* hoveredObject();
    static GameObject* pressedObject();
};

namespace render_detail {
// Makes sure the pointer phase runs for the engine (an enabled camera calls this).
void EnsurePointerEvents(Engine* engine);
}  // namespace render_detail

}  // namespace engine
