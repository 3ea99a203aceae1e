// Physics actions.
#include "framework/catalogue/physics_actions.h"

#include <unordered_set>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace Orvane::Core {

// Applies forces, body settings, explosions and gravity to the physics engine. The force and
// settings actions need a Rigidbody on their target and do nothing without one. The explosion
// finds its own bodies around a centre, and gravity concerns no single object. Every
// InstantExecute returns true whatever it found.
ENGINE_DEFINE_TYPE(ActionPhysics, "Orvane.Core.ActionPhysics") {}
ENGINE_DEFINE_TYPE(ActionRigidbody, "Orvane.Core.ActionRigidbody") {}
ENGINE_DEFINE_TYPE(ActionExplosion, "Orvane.Core.ActionExplosion") {}
ENGINE_DEFINE_TYPE(ActionGravity, "Orvane.Core.ActionGravity") {}

bool ActionPhysics::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    auto* body = target.GetComponent<engine::Rigidbody>(invoker);
    if (!body) return true;
    // The transform, not the body pose: the pose may not have caught up with a turn this frame.
    const engine::Vector3 f = spaceMode == engine::Space::Self ? body->transform()->rotation() * force : force;
    body->AddForce(f, forceMode);
    return true;
}

bool ActionRigidbody::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    auto* body = target.GetComponent<engine::Rigidbody>(invoker);
    if (!body) return true;
    // Each setting has its own switch, so the values left unswitched stay as the body has them.
    if (changeMass) body->mass = mass;
    if (changeUseGravity) body->useGravity = useGravity;
    if (changeIsKinematic) body->isKinematic = isKinematic;
    return true;
}

bool ActionExplosion::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    // The action's own object is the centre only if it has one; otherwise the configured position
    // is used even with the switch on.
    const engine::Vector3 centre = useActionPosition && gameObject()
                                       ? gameObject()->transform()->position()
                                       : position.GetPosition(invoker, OffsetSpace::World);
    // A body with several colliders in range is pushed once.
    std::unordered_set<engine::Rigidbody*> pushed;
    // Trigger colliders are ignored, so a body whose only colliders are triggers isn't pushed.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(centre, radius, engine::Physics::AllLayers,
                                                                     engine::QueryTriggerInteraction::Ignore)) {
        engine::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
        // insert reports false in second for a body already in the set: with three colliders in
        // range, one body gets one push and two skips.
        if (!body || !pushed.insert(body).second) continue;
        body->AddExplosionForce(force, centre, radius, 0, engine::ForceMode::Impulse);
    }
    return true;
}

bool ActionGravity::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    // Changes the whole physics world, and the value remains until it is set again.
    engine::Physics::SetGravity(gravity.GetValue(invoker));
    return true;
}

}  // namespace Orvane::Core
