// An infinite plane: the points p with Dot(normal, p) + distance == 0, normal unit length.
// The side the normal points to is the positive side.
#pragma once

#include <iosfwd>

#include "engine/core/math/mathf.h"
#include "engine/core/math/ray.h"
#include "engine/core/math/vector3.h"

namespace engine {

struct Plane {
    Vector3 normal = Vector3::up;
    float distance = 0;

    constexpr Plane() = default;
    // Normals are normalised; a zero normal stays zero and the plane then contains nothing.
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Through three points, normal by the left-hand rule of a -> b -> c (Cross(b - a, c - a)).
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

    // Signed: positive on the normal's side.
    constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    constexpr Plane flipped() const { return Plane(-normal, -distance, 0); }
    constexpr void Flip() {
        normal = -normal;
        distance = -distance;
    }
    // Moves the plane by translation.
    constexpr void Translate(Vector3 translation) { distance -= Vector3::Dot(normal, translation); }

    // True when the ray crosses the plane in front of its origin; enter is the distance along
    // the ray (negative when the plane is behind, 0 when the ray runs parallel to it).
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Vector3::Dot(ray.direction, normal);
        float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Abs(along) < 1e-12f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }

private:
    // Raw constructor: normal taken as given.
    constexpr Plane(Vector3 n, float d, int) : normal(n), distance(d) {}
};

std::ostream& operator<<(std::ostream& os, const Plane& p);

}  // namespace engine
