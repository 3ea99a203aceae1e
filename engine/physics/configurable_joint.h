// A joint between the object's Rigidbody and connectedBody (or a fixed point in the world when
// none), for ragdolls and hinges. Each of the three linear and three angular degrees of
// freedom is locked, limited or free, in the joint frame given by axis (X) and secondaryAxis
// (Y) at anchor. The bodies' poses when the joint is made are its rest pose. Changing fields
// takes effect at the next step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace engine {

class Rigidbody;

namespace physics_internal {
struct JointState;
class PhysicsWorld;
}  // namespace physics_internal

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

struct SoftJointLimit {
    float limit = 0;  // metres for linear limits, degrees for angular ones
    float bounciness = 0;

    template <class V> void Reflect(V& v) {
        v("limit", limit);
        v("bounciness", bounciness);
    }
};

class ConfigurableJoint : public Behaviour {
    ENGINE_OBJECT(ConfigurableJoint, Behaviour)
public:
    ~ConfigurableJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;  // in the object's local space
    Vector3 axis{1, 0, 0};
    Vector3 secondaryAxis{0, 1, 0};
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;  // distance from the rest position, on every limited axis
    SoftJointLimit lowAngularXLimit;  // degrees, usually negative
    SoftJointLimit highAngularXLimit;  // degrees
    SoftJointLimit angularYLimit;  // +- degrees
    SoftJointLimit angularZLimit;  // +- degrees
    bool enableCollision = false;  // whether the two bodies still collide with each other
    float breakForce = Mathf::Infinity;
    float breakTorque = Mathf::Infinity;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("connectedBody", connectedBody);
        v("anchor", anchor);
        v("axis", axis);
        v("secondaryAxis", secondaryAxis);
        v("xMotion", xMotion);
        v("yMotion", yMotion);
        v("zMotion", zMotion);
        v("angularXMotion", angularXMotion);
        v("angularYMotion", angularYMotion);
        v("angularZMotion", angularZMotion);
        v("linearLimit", linearLimit);
        v("lowAngularXLimit", lowAngularXLimit);
        v("highAngularXLimit", highAngularXLimit);
        v("angularYLimit", angularYLimit);
        v("angularZLimit", angularZLimit);
        v("enableCollision", enableCollision);
        v("breakForce", breakForce);
        v("breakTorque", breakTorque);
    }

    // Whether the joint currently holds its bodies together (both bodies are in the world).
    bool isConnected() const;
    // True once the joint broke (a force beyond breakForce); a broken joint is destroyed.
    bool isBroken() const noexcept { return broken_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_internal::PhysicsWorld;
    physics_internal::JointState* state_ = nullptr;
    bool broken_ = false;
};

}  // namespace engine
