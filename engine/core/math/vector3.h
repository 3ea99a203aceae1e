// Three-component float vector. Left-handed: +X right, +Y up, +Z forward. Angles in degrees,
// except RotateTowards, whose step is in radians.
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "engine/core/math/mathf.h"
#include "engine/core/math/vector2.h"

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;
    static const Vector3 positiveInfinity;
    static const Vector3 negativeInfinity;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
    explicit constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator*(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    // Plain IEEE division: dividing by zero is the caller's choice.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison; use Approximately for a tolerance.
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float operator[](int i) const {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
        }
    }
    constexpr float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
        }
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero rather than to noise.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    void Normalize() { *this = normalized(); }
    constexpr void Scale(Vector3 s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
    }
    constexpr void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Same formula in either handedness; in ours Cross(right, up) == forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - normal * (2.0f * Dot(normal, direction));
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sqr = v.sqrMagnitude();
        if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
        return v;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 d = target - current;
        float dist = d.magnitude();
        if (dist == 0.0f || (maxDistanceDelta >= 0 && dist <= maxDistanceDelta)) return target;
        return current + d * (maxDistanceDelta / dist);
    }

    // Projection onto the line of onNormal; zero when onNormal is zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        double sqr = static_cast<double>(onNormal.x) * onNormal.x + static_cast<double>(onNormal.y) * onNormal.y +
                     static_cast<double>(onNormal.z) * onNormal.z;
        if (sqr < 1e-30) return zero;
        double k = (static_cast<double>(v.x) * onNormal.x + static_cast<double>(v.y) * onNormal.y +
                    static_cast<double>(v.z) * onNormal.z) /
                   sqr;
        return {static_cast<float>(onNormal.x * k), static_cast<float>(onNormal.y * k),
                static_cast<float>(onNormal.z * k)};
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

    // Unsigned angle in degrees, 0 when either vector is zero. atan2 keeps small angles exact
    // where acos of a dot product would round them away.
    static float Angle(Vector3 from, Vector3 to) {
        double cx = static_cast<double>(from.y) * to.z - static_cast<double>(from.z) * to.y;
        double cy = static_cast<double>(from.z) * to.x - static_cast<double>(from.x) * to.z;
        double cz = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
        double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y +
                     static_cast<double>(from.z) * to.z;
        double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
        return static_cast<float>(std::atan2(cross, dot) * (180.0 / 3.14159265358979323846));
    }
    // Angle from -> to, signed like rotations: positive when AngleAxis(angle, axis) turns from
    // towards to.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }

    // Spherical interpolation of direction, linear of length.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    // Turns current towards target by at most maxRadiansDelta and changes its length by at most
    // maxMagnitudeDelta.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
    // Vector form of Mathf::SmoothDamp: same spring, speed cap on the length of the step.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // Makes normal unit length and tangent unit length and perpendicular to it. Zero inputs get
    // an arbitrary valid axis.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
};

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

constexpr Vector3 ToVector3(Vector2 v) { return Vector3(v); }
// Drops z.
constexpr Vector2 ToVector2(Vector3 v) { return {v.x, v.y}; }

// True when a and b are within tolerance of each other (distance, not per component).
inline bool Approximately(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    return (a - b).sqrMagnitude() < tolerance * tolerance;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v);

}  // namespace engine
