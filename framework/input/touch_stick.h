// The on-screen stick for touch movement: dragging inside its area gives a direction of length
// up to 1, measured from the area's middle, and moves the knob with it; letting go resets it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/image.h"

namespace Orvane::Core {

class TouchStick : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
    ENGINE_OBJECT(TouchStick, engine::Behaviour)
public:
    // The stick's area and its knob.
    engine::Ref<engine::Image> jsContainer;
    engine::Ref<engine::Image> joystick;
    engine::Vector3 direction;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("jsContainer", jsContainer);
        v("joystick", joystick);
    }

    engine::Vector2 GetDirection() const { return {direction.x, direction.y}; }

    // Sets the direction for a pointer at that screen position (camera: none for overlays).
    void DragTo(engine::Vector2 screenPosition, engine::Camera* camera);

    void Start() override;
    void OnEnable() override { Reset(); }
    void OnDisable() override { Reset(); }
    void OnPointerDown(engine::PointerEventData& eventData) override { OnDrag(eventData); }
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData&) override { Reset(); }

private:
    void Reset();
};

}  // namespace Orvane::Core
