// A capsule that moves only when told to, sliding along what it touches: it climbs steps up to
// stepOffset and slopes up to slopeLimit, sticks to the ground when walking down, and is kept
// skinWidth away from surfaces. It stays upright whatever the object's rotation. It triggers
// volumes and pushes bodies like a kinematic body, and reports what it touched during a move
// to the IPhysicsReceiver behaviours of its object (OnControllerColliderHit).
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CharacterController : public Collider {
    ENGINE_OBJECT(CharacterController, Collider)
public:
    float slopeLimit = 45;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;
    float radius = 0.5f;
    float height = 2;
    // Whether bodies and other controllers collide with this one (volumes are always triggered).
    bool detectCollisions = true;
    bool enableOverlapRecovery = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("slopeLimit", slopeLimit);
        v("stepOffset", stepOffset);
        v("skinWidth", skinWidth);
        v("minMoveDistance", minMoveDistance);
        v("radius", radius);
        v("height", height);
        v("detectCollisions", detectCollisions);
        v("enableOverlapRecovery", enableOverlapRecovery);
    }

    // Moves by `motion` (world space) as far as the world allows; returns what was touched.
    CollisionFlags Move(Vector3 motion);
    // Moves at `speed` (world space, y ignored) over this frame with gravity applied; returns
    // isGrounded.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const noexcept { return HasAny(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const noexcept { return collisionFlags_; }
    // Of the last move, over the frame time.
    Vector3 velocity() const noexcept { return velocity_; }

protected:
    void DescribeShape(physics_internal::ShapeDesc& desc) const override;

private:
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;
};

}  // namespace engine
