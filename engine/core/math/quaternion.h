// Unit quaternion rotations. Angles in degrees. Euler angles apply Z, then X, then Y, so
// Euler(0, 90, 0) turns forward (+Z) to right (+X) and Euler(90, 0, 0) tilts forward down.
#pragma once

#include <cmath>
#include <iosfwd>

#include "engine/core/math/mathf.h"
#include "engine/core/math/vector3.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static const Quaternion identity;

    // Identity, so that an unset rotation is a valid one.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Composition: (a * b) applies b first, then a.
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
    // Rotates v; assumes a unit quaternion, as every operation here returns.
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    // Exact comparison of components; q and -q are the same rotation, which Approximately
    // accepts and this does not.
    constexpr bool operator==(const Quaternion&) const = default;

    // Each angle in [0, 360). Near straight up or down (X = 90 or 270) Z is folded into Y.
    Vector3 eulerAngles() const;
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // Angle in degrees and unit axis; the axis is (1, 0, 0) for the identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    constexpr void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation by angle degrees about axis; identity for a zero axis.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Shortest rotation taking the direction of from to that of to; identity if either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Rotation whose forward is forward and whose up is as close to upwards as it can be. A zero
    // forward gives identity; a forward parallel to upwards gives the shortest turn from +Z.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Conjugate divided by the squared norm; identity for a zero quaternion.
    static Quaternion Inverse(Quaternion q) {
        float n = Dot(q, q);
        if (!(n > 1e-30f)) return identity;
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    // Identity for a zero (or not finite) quaternion.
    static Quaternion Normalize(Quaternion q) {
        float m = std::sqrt(Dot(q, q));
        if (!(m > 1e-30f) || !std::isfinite(m)) return identity;
        return {q.x / m, q.y / m, q.z / m, q.w / m};
    }
    // Smallest angle in degrees between the two rotations.
    static float Angle(Quaternion a, Quaternion b);

    // Normalised linear blends along the shorter arc; cheaper than Slerp but not constant speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Constant angular speed along the shorter arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta (a negative delta turns away).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

// Same rotation within tolerance; q and -q count as equal.
inline bool Approximately(Quaternion a, Quaternion b, float tolerance = 1e-6f) {
    return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - tolerance;
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
