// The collider base: a shape in the physics world that follows its object's transform (world
// scale applies to its size). Enabling it adds it to the world, disabling removes it. Without
// a Rigidbody on the object or one of its parents the collider is static; moving its transform
// still moves it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/bounds.h"
#include "engine/core/math/ray.h"
#include "engine/core/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Rigidbody;

namespace physics_internal {
struct ColliderState;
struct ShapeDesc;
class PhysicsWorld;
}  // namespace physics_internal

class Collider : public Behaviour {
    ENGINE_OBJECT(Collider, Behaviour)
public:
    ~Collider() override;

    bool isTrigger = false;
    // Offset of the shape in the object's local space (scaled with the object).
    Vector3 center;
    PhysicMaterial material;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("isTrigger", isTrigger);
        v("center", center);
        v("material", material);
    }

    // World-space box around the shape; empty (size zero at the object's position) while the
    // collider is not in the world.
    Bounds bounds() const;
    Rigidbody* attachedRigidbody() const;
    // The point of the collider nearest to position; position itself when inside. Concave
    // meshes and height fields answer with their bounds.
    Vector3 ClosestPoint(Vector3 position) const;
    // A ray against this collider alone (layers and trigger settings do not matter).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class physics_internal::PhysicsWorld;
    // What the shape is made of, for building it and for noticing that a field changed.
    virtual void DescribeShape(physics_internal::ShapeDesc& desc) const = 0;

    physics_internal::ColliderState* state_ = nullptr;
};

}  // namespace engine
