// The collision igniters.
#include "framework/catalogue/igniters/collision_igniters.h"

#include "framework/catalogue/igniters/igniter_support.h"
#include "framework/core/trigger.h"  // the trigger field needs the whole type

namespace Orvane::Core {

// Turns collision callbacks into trigger runs. Each subclass takes the other side's object from
// OtherObject, tests it by collider or by tag, and hands a match to Fire, which writes the two
// stores and runs the trigger. The enter and exit variants differ only in the callback they
// answer.
ENGINE_DEFINE_TYPE(CollisionIgniter, "Orvane.Core.CollisionIgniter") {}
ENGINE_DEFINE_TYPE(IgniterCollisionEnter, "Orvane.Core.IgniterCollisionEnter") {}
ENGINE_DEFINE_TYPE(IgniterCollisionEnterTag, "Orvane.Core.IgniterCollisionEnterTag") {}
ENGINE_DEFINE_TYPE(IgniterCollisionExit, "Orvane.Core.IgniterCollisionExit") {}
ENGINE_DEFINE_TYPE(IgniterCollisionExitTag, "Orvane.Core.IgniterCollisionExitTag") {}

engine::GameObject* CollisionIgniter::OtherObject(const engine::Collision& collision) {
    // The collider's own object is preferred; the collision's object is used only when there is no
    // collider. The result may be null, which Fire rejects.
    if (collision.collider) return collision.collider->gameObject();
    return collision.gameObject;
}

void CollisionIgniter::Fire(engine::GameObject* other) {
    // Tested before the stores are written, so a disabled igniter leaves both variables untouched.
    if (!isActiveAndEnabled() || !other) return;
    // Both stores use this object as invoker, while the trigger below receives the other one. They
    // come first so the triggered actions can read them.
    IgniterSupport::WriteStore(storeSelf, engine::Value(gameObject()), gameObject(), *this, "storeSelf");
    IgniterSupport::WriteStore(storeCollider, engine::Value(other), gameObject(), *this, "storeCollider");
    ExecuteTrigger(other);
}

void IgniterCollisionEnter::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = OtherObject(collision);
    if (IgniterSupport::MatchesCollider(otherCollider, other)) Fire(other);
}

void IgniterCollisionEnterTag::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = OtherObject(collision);
    if (IgniterSupport::CarriesTag(withTag, other)) Fire(other);
}

// Goes through the same Fire as an enter, so the stores now hold the object that has just left.
void IgniterCollisionExit::OnCollisionExit(const engine::Collision& collision) {
    engine::GameObject* other = OtherObject(collision);
    if (IgniterSupport::MatchesCollider(otherCollider, other)) Fire(other);
}

void IgniterCollisionExitTag::OnCollisionExit(const engine::Collision& collision) {
    engine::GameObject* other = OtherObject(collision);
    if (IgniterSupport::CarriesTag(withTag, other)) Fire(other);
}

}  // namespace Orvane::Core
