// Axis-aligned bounding box given by its center and extents (half its size).
#pragma once

#include <iosfwd>

#include "engine/core/math/mathf.h"
#include "engine/core/math/ray.h"
#include "engine/core/math/vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, as a box is usually described.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetSize(Vector3 s) { extents = s * 0.5f; }
    constexpr void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    constexpr void Encapsulate(const Bounds& b) {
        Encapsulate(b.center - b.extents);
        Encapsulate(b.center + b.extents);
    }
    // Grows the size (not the extents) by amount on every axis.
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }

    // Faces count as inside.
    constexpr bool Contains(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Touching faces count as intersecting.
    constexpr bool Intersects(const Bounds& b) const {
        Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
        return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z && mx.z >= bmn.z;
    }
    // The point itself when inside.
    constexpr Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(p, max())); }
    constexpr float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    // True when the ray meets the box; distance is how far along the ray it enters, 0 when the
    // origin is already inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }

    constexpr bool operator==(const Bounds&) const = default;
};

inline bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test. An axis the ray runs parallel to only has to contain the origin, so there is
    // no division by a zero direction component.
    float tNear = 0.0f;
    float tFar = Mathf::Infinity;
    Vector3 mn = min(), mx = max();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        if (Mathf::Abs(d) < 1e-12f) {
            if (o < mn[axis] || o > mx[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t1 = (mn[axis] - o) / d;
        float t2 = (mx[axis] - o) / d;
        if (t1 > t2) {
            float tmp = t1;
            t1 = t2;
            t2 = tmp;
        }
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        if (tNear > tFar) {
            distance = 0.0f;
            return false;
        }
    }
    distance = tNear;
    return true;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace engine
