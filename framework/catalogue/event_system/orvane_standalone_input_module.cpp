// What lies under each pointer.
#include "framework/catalogue/event_system/orvane_standalone_input_module.h"

namespace Orvane::Core {

// Answers from the pointer data the module last recorded instead of casting a new ray, so the
// result is only as recent as that data. The overload without an argument goes through the other
// one with the left mouse id.
ENGINE_DEFINE_TYPE(OrvaneStandaloneInputModule, "Orvane.Core.OrvaneStandaloneInputModule") {}

engine::GameObject* OrvaneStandaloneInputModule::GameObjectUnderPointer(int pointerId) const {
    engine::PointerEventData* data = GetLastPointerEventData(pointerId);
    return data ? data->pointerCurrentRaycast.gameObject.Get() : nullptr;
}

engine::GameObject* OrvaneStandaloneInputModule::GameObjectUnderPointer() const {
    return GameObjectUnderPointer(MOUSE_LEFT_ID);
}

}  // namespace Orvane::Core
