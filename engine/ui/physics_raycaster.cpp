// Pointer rays into the physics world.
#include "engine/ui/physics_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

namespace engine {

// Casts the pointer position through the camera on the same object into the physics world and
// appends a result for each hit that still has a collider and an object. It adds nothing when the
// camera is missing or inactive, the pointer is outside the camera's pixel rect, or no layer is
// left to hit.
ENGINE_DEFINE_TYPE(PhysicsRaycaster, "PhysicsRaycaster") {}

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

int PhysicsRaycaster::finalEventMask() const {
    Camera* cam = eventCamera();
    // A layer must be set in both masks: binary 0110 and 0011 leave 0010.
    return cam ? cam->cullingMask & eventMask : eventMask;
}

void PhysicsRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* cam = eventCamera();
    if (!cam || !cam->isActiveAndEnabled()) return;
    Vector2 pos = eventData.position;
    if (!cam->pixelRect().Contains(pos)) return;
    Ray ray = cam->ScreenPointToRay(Vector3(pos));
    float reach = cam->farClipPlane - cam->nearClipPlane;
    int mask = finalEventMask();
    if (!(reach > 0.0f) || mask == 0) return;

    std::vector<RaycastHit> hits;
    if (maxRayIntersections <= 0) {
        RaycastHit hit;
        if (Physics::Raycast(ray, hit, reach, mask)) hits.push_back(hit);
    } else {
        hits = Physics::RaycastAll(ray, reach, mask);
        // Cuts off the tail, so keeping the nearest hits rests on the order in which RaycastAll
        // returns them.
        if (static_cast<int>(hits.size()) > maxRayIntersections) hits.resize(static_cast<size_t>(maxRayIntersections));
    }
    for (const RaycastHit& hit : hits) {
        if (!hit.collider || !hit.collider->gameObject()) continue;
        RaycastResult r;
        r.gameObject = hit.collider->gameObject();
        r.module = this;
        r.fromUI = isUI();
        r.distance = hit.distance;
        // Counts on from entries already in the list: with three present, the first hit here gets
        // index 3.
        r.index = static_cast<int>(results.size());
        r.worldPosition = hit.point;
        r.worldNormal = hit.normal;
        r.screenPosition = pos;
        results.push_back(r);
    }
}

}  // namespace engine
