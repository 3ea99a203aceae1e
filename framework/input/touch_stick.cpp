// The touch stick's drag rule and its knob.
#include "framework/input/touch_stick.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/catalogue/event_system/event_system_manager.h"

namespace Orvane::Core {

// Turns pointer positions into a direction vector and places the knob to match. Pointer down and
// drag both end in DragTo, while Reset returns direction and knob to the middle on release, enable
// and disable.
ENGINE_DEFINE_TYPE(TouchStick, "Orvane.Core.TouchStick") {}

void TouchStick::Start() {
    if (EventSystemManager* events = EventSystemManager::Instance()) events->Wakeup();
}

void TouchStick::OnDrag(engine::PointerEventData& eventData) {
    DragTo(eventData.position, eventData.pressEventCamera());
}

void TouchStick::DragTo(engine::Vector2 screenPosition, engine::Camera* camera) {
    engine::Image* area = jsContainer.Get();
    engine::RectTransform* rect = area ? area->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPosition, camera, local)) return;
    const engine::Rect r = rect->rect();
    if (r.width <= 0 || r.height <= 0) return;
    // Measured from the area's middle whatever its pivot: for a corner pivot this is the
    // (±1 + 2x/w, ±1 + 2y/h) of the corner's sign.
    const engine::Vector2 pivot = rect->pivot;
    // Gives -1 to 1 across the area. At width 200, a point three quarters across has local.x 50
    // with pivot 0.5, or 150 with pivot 0; both give 0.5.
    engine::Vector3 d(2 * (local.x / r.width + pivot.x) - 1, 2 * (local.y / r.height + pivot.y) - 1, 0);
    // Only longer vectors are shortened: the corner (1, 1) becomes about (0.71, 0.71), while (0.5,
    // 0) stays as it is.
    if (d.magnitude() > 1) d = d.normalized();
    direction = d;
    // The knob travels at most a third of the area's size: 100 units for a width of 300. The
    // direction is already set, so a missing knob does not matter.
    if (engine::Image* knob = joystick.Get())
        if (auto* knobRect = knob->GetComponent<engine::RectTransform>())
            knobRect->anchoredPosition = {direction.x * r.width / 3, direction.y * r.height / 3};
}

void TouchStick::Reset() {
    direction = engine::Vector3::zero;
    if (engine::Image* knob = joystick.Get())
        if (auto* knobRect = knob->GetComponent<engine::RectTransform>()) knobRect->anchoredPosition = {0, 0};
}

}  // namespace Orvane::Core
