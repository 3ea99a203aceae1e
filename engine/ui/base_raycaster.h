// Finds what lies under a pointer for the event system. Raycasters register while enabled; the
// event system asks all of them and sorts the hits: overlays before camera views, then by
// camera depth, canvas sorting order, drawing order within one canvas, and distance.
#pragma once

#include <climits>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_data.h"

namespace engine {

class Camera;

class BaseRaycaster : public Behaviour {
    ENGINE_OBJECT(BaseRaycaster, Behaviour)
public:
    void OnEnable() override;
    void OnDisable() override;

    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // None for screen-space overlays.
    virtual Camera* eventCamera() const = 0;
    // Higher sorts first among raycasters; INT_MIN when only the camera decides.
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }
    // The raycaster of the root canvas for nested canvases (drawing order is only comparable
    // within one root), else this.
    virtual const BaseRaycaster* rootRaycaster() const { return this; }
    virtual bool isUI() const { return false; }

    // The order the event system sorts hits in: true when a comes before b.
    static bool CompareResults(const RaycastResult& a, const RaycastResult& b);

protected:
    BaseRaycaster() = default;
};

}  // namespace engine
