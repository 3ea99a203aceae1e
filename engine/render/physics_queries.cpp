// Pointer rays and collider bounds through the physics module.
#include "engine/render/physics_queries.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/pointer_events.h"

namespace engine::render_detail {

// Answers pointer rays and collider bounds by asking the physics module, so callers deal only in
// objects and boxes. The assertion ties the layer index used for pointers to the physics bit mask:
// index 2 must equal mask 4.
static_assert(Physics::IgnoreRaycastLayer == (1 << PointerEvents::IGNORE_RAYCAST_LAYER),
              "pointer events and physics disagree on the Ignore Raycast layer");

bool RaycastPointerTarget(const Ray& ray, float maxDistance, int layerMask, PointerTarget& out) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, maxDistance, layerMask, QueryTriggerInteraction::UseGlobal)) return false;
    if (!hit.collider || !hit.collider->gameObject()) return false;
    GameObject* object = hit.collider->gameObject();
    out.object = Ref<GameObject>(object);
    // Clears a body left from an earlier query, since the next step sets it only when the
    // rigidbody sits on a different object.
    out.body.Reset();
    if (Rigidbody* body = hit.collider->attachedRigidbody())
        if (body->gameObject() && body->gameObject() != object) out.body = Ref<GameObject>(body->gameObject());
    return true;
}

// out is written only when an active collider exists, so read it only after true.
bool ColliderBoundsOf(const GameObject& object, Bounds& out) {
    bool any = false;
    for (Collider* c : object.GetComponents<Collider>()) {
        if (!c->isActiveAndEnabled()) continue;  // not in the world: its bounds are empty
        Bounds b = c->bounds();
        if (any) out.Encapsulate(b);
        else out = b;
        any = true;
    }
    return any;
}

}  // namespace engine::render_detail
