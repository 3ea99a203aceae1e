// Contact notifications. A behaviour receives them by also deriving from IPhysicsReceiver;
// they are delivered after each physics step (never from inside it), to the behaviours of the
// collider's object and of the object that owns the collider's Rigidbody.
//
// Rules: a trigger reports another collider when at least one of the two has a Rigidbody
// (kinematic ones count) or is a CharacterController; solid contacts are reported when at
// least one side is a non-kinematic body; two static colliders never report. Stay comes every
// step while touching. Enter and exit always pair: when a collider leaves the world while
// touching (disabled, its object deactivated or destroyed), the exit is delivered after the
// next physics step, to whichever side is still active. Receivers may destroy or deactivate
// anything, the objects named in the message included.
#pragma once

#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, towards the receiving one.
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;  // negative while penetrating
};

// What the receiving side learns about a collision: everything is about the OTHER side,
// except the contacts, which carry both colliders.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or none for a static collider
    GameObject* gameObject = nullptr;
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit
    // Velocity of the other side as seen from this one, measured before the step that made
    // the contact (so it is the approach velocity, not the bounce).
    Vector3 relativeVelocity;
    // Total impulse the solver applied to this side over the step.
    Vector3 impulse;

    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

// A character controller touched a collider while moving.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0;  // length of the motion asked of Move

    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

// Trigger and collision messages go to behaviours of active objects even while the behaviour
// itself is disabled, so that a contact can switch it on.
class IPhysicsReceiver {
public:
    virtual ~IPhysicsReceiver() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // Sent during CharacterController::Move, after the move is complete.
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
};

}  // namespace engine
