// Igniters fired by solid collisions of their object beginning or ending: with a chosen
// collider's object, any object, or one carrying a tag. The stores are written when they fire.
#pragma once

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics_receiver.h"
#include "framework/core/igniter.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

// Contacts also reach disabled behaviours; a disabled igniter does not fire.
class CollisionIgniter : public Igniter, public engine::IPhysicsReceiver {
    ENGINE_OBJECT(CollisionIgniter, Igniter)
public:
    Orvane::Variables::VariableProperty storeSelf;
    Orvane::Variables::VariableProperty storeCollider;

protected:
    CollisionIgniter() = default;
    // The other side's object, as the collision reports it.
    static engine::GameObject* OtherObject(const engine::Collision& collision);
    // Writes the stores and fires with the other object, when the igniter is enabled.
    void Fire(engine::GameObject* other);
};

class IgniterCollisionEnter : public CollisionIgniter {
    ENGINE_OBJECT(IgniterCollisionEnter, CollisionIgniter)
public:
    engine::Ref<engine::Collider> otherCollider;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("otherCollider", otherCollider);
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

    void OnCollisionEnter(const engine::Collision& collision) override;
};

// An empty tag matches no object (every object carries a tag).
class IgniterCollisionEnterTag : public CollisionIgniter {
    ENGINE_OBJECT(IgniterCollisionEnterTag, CollisionIgniter)
public:
    std::string withTag;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("withTag", withTag);
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

    void OnCollisionEnter(const engine::Collision& collision) override;
};

class IgniterCollisionExit : public CollisionIgniter {
    ENGINE_OBJECT(IgniterCollisionExit, CollisionIgniter)
public:
    engine::Ref<engine::Collider> otherCollider;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("otherCollider", otherCollider);
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

    void OnCollisionExit(const engine::Collision& collision) override;
};

// An empty tag matches no object (every object carries a tag).
class IgniterCollisionExitTag : public CollisionIgniter {
    ENGINE_OBJECT(IgniterCollisionExitTag, CollisionIgniter)
public:
    std::string withTag;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("withTag", withTag);
        v("storeSelf", storeSelf);
        v("storeCollider", storeCollider);
    }

    void OnCollisionExit(const engine::Collision& collision) override;
};

}  // namespace Orvane::Core
