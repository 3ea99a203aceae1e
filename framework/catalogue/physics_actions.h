// Actions on physics bodies and the physics world: forces, body settings, explosions, gravity.
#pragma once

#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/catalogue/target_position.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"

namespace Orvane::Core {

// Declares the physics actions and their settings. Two act on the Rigidbody of a target, one on
// the bodies within a radius, and one on the gravity of the world. Reflect exposes the settings by
// name, and InstantExecute applies them in one go on each run, without keeping anything for the
// next.
class ActionPhysics : public IAction {
    ENGINE_OBJECT(ActionPhysics, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    engine::Vector3 force;
    engine::ForceMode forceMode = engine::ForceMode::Impulse;
    // In Self space the force turns with the body: after a half turn about y, (0, 0, 10) acts as
    // (0, 0, -10). Only rotation is applied, so scale doesn't alter the strength.
    engine::Space spaceMode = engine::Space::Self;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("force", force);
        v("forceMode", forceMode);
        v("spaceMode", spaceMode);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionRigidbody : public IAction {
    ENGINE_OBJECT(ActionRigidbody, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    // The three switches start off, so a new action changes nothing; the values below count only
    // where their switch is on.
    bool changeMass = false;
    bool changeUseGravity = false;
    bool changeIsKinematic = false;
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("changeMass", changeMass);
        v("changeUseGravity", changeUseGravity);
        v("changeIsKinematic", changeIsKinematic);
        v("mass", mass);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionExplosion : public IAction {
    ENGINE_OBJECT(ActionExplosion, IAction)
public:
    using IAction::InstantExecute;

    bool useActionPosition = true;
    // Used when useActionPosition is off, or when the action has no object of its own.
    TargetPosition position{TargetPosition::Target::Invoker};
    // Serves both as the search range for colliders and as the radius handed to the explosion
    // force.
    float radius = 5;
    float force = 10;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("useActionPosition", useActionPosition);
        v("position", position);
        v("radius", radius);
        v("force", force);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionGravity : public IAction {
    ENGINE_OBJECT(ActionGravity, IAction)
public:
    using IAction::InstantExecute;

    // Read with the invoker at run time. The default points down the y axis at about Earth's
    // strength.
    Variables::Vector3Property gravity{engine::Vector3(0, -9.81f, 0)};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("gravity", gravity);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
