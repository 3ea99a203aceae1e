// Box, sphere and capsule colliders. Sizes are in the object's local space: the box scales
// per axis, the sphere by the largest axis of the scale, the capsule's radius by the largest of
// the two axes across it and its height by the axis along it.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_OBJECT(BoxCollider, Collider)
public:
    Vector3 size{1, 1, 1};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("size", size);
    }

protected:
    void DescribeShape(physics_internal::ShapeDesc& desc) const override;
};

class SphereCollider : public Collider {
    ENGINE_OBJECT(SphereCollider, Collider)
public:
    float radius = 0.5f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("radius", radius);
    }

protected:
    void DescribeShape(physics_internal::ShapeDesc& desc) const override;
};

class CapsuleCollider : public Collider {
    ENGINE_OBJECT(CapsuleCollider, Collider)
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, the caps included; never less than 2 * radius
    int direction = 1;  // axis of the capsule: 0 = X, 1 = Y, 2 = Z

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }

protected:
    void DescribeShape(physics_internal::ShapeDesc& desc) const override;
};

}  // namespace engine
