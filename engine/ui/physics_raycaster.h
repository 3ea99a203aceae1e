// Puts world colliders under the pointer for the event system, seen through the camera on its
// object: UI handlers on a collider's object then receive pointer events like UI elements do.
#pragma once

#include "engine/physics/physics.h"
#include "engine/ui/base_raycaster.h"

namespace engine {

class PhysicsRaycaster : public BaseRaycaster {
    ENGINE_OBJECT(PhysicsRaycaster, BaseRaycaster)
public:
    // Layers that are hit (also limited by the camera's culling mask); every layer but
    // "Ignore Raycast" by default.
    int eventMask = Physics::DefaultRaycastLayers;
    // 0: only the nearest hit; otherwise up to this many, nearest first.
    int maxRayIntersections = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("eventMask", eventMask);
        v("maxRayIntersections", maxRayIntersections);
    }

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int finalEventMask() const;
};

}  // namespace engine
