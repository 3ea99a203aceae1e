// A simulated body. The colliders of its object and of its children (down to the next body)
// make up its shape. Each fixed step the world simulates exactly Time::fixedDeltaTime() and
// writes the body's pose back to the transform; a kinematic body instead follows its
// transform (or MovePosition / MoveRotation) and pushes dynamic bodies out of its way.
// Field changes take effect at the next step (or at the next call on the body).
// Angular velocities are in radians per second, as physics formulas use them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace engine {

namespace physics_internal {
struct BodyState;
class PhysicsWorld;
}  // namespace physics_internal

class Rigidbody : public Behaviour {
    ENGINE_OBJECT(Rigidbody, Behaviour)
public:
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;  // linear: velocity shrinks by 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    float maxAngularVelocity = 7;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("detectCollisions", detectCollisions);
        v("constraints", constraints);
        v("collisionDetectionMode", collisionDetectionMode);
        v("maxAngularVelocity", maxAngularVelocity);
    }

    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    // The body's pose in the world (the transform's after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports at once.
    void SetPosition(Vector3 value);
    void SetRotation(Quaternion value);
    Vector3 worldCenterOfMass() const { return position(); }

    // Moves the body during the next step: a kinematic body moves there with the velocity that
    // takes it there (pushing what is in the way); a dynamic one is placed there.
    void MovePosition(Vector3 target);
    void MoveRotation(Quaternion target);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from `position` (lowered by upwardsModifier, which lifts bodies), whose
    // strength falls off linearly to zero at `radius` measured to the body's colliders (no
    // fall-off when radius is 0). Bodies farther than radius are untouched.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_internal::PhysicsWorld;
    physics_internal::BodyState* state_ = nullptr;
};

}  // namespace engine
