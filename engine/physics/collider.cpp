// Collider base (registration, bounds, closest point, single-collider rays), the box, sphere
// and capsule shapes, and the small helpers of the hit and contact records.
#include "engine/physics/collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/physics_receiver.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using physics_internal::FromBt;
using physics_internal::PhysicsWorld;
using physics_internal::ShapeDesc;
using physics_internal::ToBt;

ENGINE_DEFINE_TYPE(Collider, "Collider") {}
ENGINE_DEFINE_TYPE(BoxCollider, "BoxCollider") {}
ENGINE_DEFINE_TYPE(SphereCollider, "SphereCollider") {}
ENGINE_DEFINE_TYPE(CapsuleCollider, "CapsuleCollider") {}

// OnDisable and the destructor share the path through RemoveCollider, which clears state_. After a
// normal disable the destructor finds null here and does nothing.
Collider::~Collider() {
    // Normally removed by OnDisable; this covers a collider released without being destroyed.
    if (state_ && state_->world) state_->world->RemoveCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (state_ && state_->world) state_->world->RemoveCollider(this);
}

Bounds Collider::bounds() const {
    Bounds b;
    if (Transform* t = transform()) b.center = t->position();
    if (!state_ || !state_->shape) return b;
    // BuildShape can leave a collider without a shape, for instance for an emptied mesh, so the
    // check made before PrepareQuery is not relied on after it. ClosestPoint and Raycast repeat
    // their checks for the same reason.
    state_->world->PrepareQuery();
    if (!state_ || !state_->shape) return b;
    btVector3 mn, mx;
    state_->shape->getAabb(state_->ShapeWorldTransform(), mn, mx);
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

Rigidbody* Collider::attachedRigidbody() const {
    // A registered collider answers with the body it was attached to. That is null for a static
    // collider, a height field or a controller, even below a Rigidbody. The parent search serves
    // colliders outside the world.
    if (state_) return state_->body ? state_->body->rb : nullptr;
    return GetComponentInParent<Rigidbody>();
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    if (!state_ || !state_->shape) return position;
    state_->world->PrepareQuery();
    if (!state_ || !state_->shape) return position;
    if (state_->concave || !state_->shape->isConvex()) return bounds().ClosestPoint(position);
    // The query point becomes a sphere of radius zero, so the closest-point search between two
    // convex shapes (GJK) gives the distance from point to shape. The penetration solver covers a
    // point inside, which shows as a distance of zero or less and returns the position unchanged.
    btSphereShape point(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    std::optional<btBoxShape> exact;
    btGjkPairDetector gjk(&point, physics_internal::Exact(state_->shape.get(), exact), &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(position));
    in.m_transformB = state_->ShapeWorldTransform();
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    if (!out.m_hasResult || out.m_distance <= 0) return position;
    return FromBt(out.m_pointInWorld);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    hit = RaycastHit{};
    if (!state_ || !state_->shape || !(maxDistance > 0) || ray.direction == Vector3::zero) return false;
    state_->world->PrepareQuery();
    if (!state_ || !state_->shape) return false;
    Bounds b = bounds();
    // No point of the box is farther from the origin than its centre distance plus its half
    // diagonal, so this bounds the segment even for an infinite maxDistance. A centre 10 away with
    // extents (1, 1, 1) gives 10 + 1.73 + 1 = 12.73.
    float reach = (b.center - ray.origin).magnitude() + b.extents.magnitude() + 1.0f;
    float length = std::min(maxDistance, reach);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // Triangles seen from behind are skipped, so a ray that starts behind a mesh surface passes
    // through it.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    // The ray is tested against this one shape at its own world pose, without the broadphase. For
    // a collider on a body that pose is the body's pose times the child's local one.
    btCollisionWorld::rayTestSingle(
        btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
        const_cast<btCollisionObject*>(state_->BulletObject()), state_->shape.get(), state_->ShapeWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.safeNormalize());
    // The fraction refers to the shortened segment, not to maxDistance: with a length of 12.73, a
    // hit at fraction 0.5 lies at about 6.37.
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

// ---- primitives ---------------------------------------------------------------------------

void BoxCollider::DescribeShape(ShapeDesc& d) const {
    d.kind = ShapeDesc::BOX;
    d.size = size;
}

void SphereCollider::DescribeShape(ShapeDesc& d) const {
    d.kind = ShapeDesc::SPHERE;
    d.radius = radius;
}

void CapsuleCollider::DescribeShape(ShapeDesc& d) const {
    d.kind = ShapeDesc::CAPSULE;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
}

// ---- records ------------------------------------------------------------------------------

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Transform* Collision::transform() const { return gameObject ? gameObject->transform() : nullptr; }

Rigidbody* ControllerColliderHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* ControllerColliderHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* ControllerColliderHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
