// Four-component float vector: homogeneous points, matrix rows and columns, shader parameters.
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "engine/core/math/mathf.h"
#include "engine/core/math/vector3.h"

namespace engine {

// Holds four floats and does component-wise arithmetic, length and interpolation on them.
// Operators and static functions return new values, while the compound assignments, Set, Scale(s)
// and Normalize() change the vector in place. The length-based functions build on sqrMagnitude(),
// so w counts in them just as x, y and z do. To measure only the spatial part of a point, go
// through xyz() first.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    static const Vector4 zero;
    static const Vector4 one;
    static const Vector4 positiveInfinity;
    static const Vector4 negativeInfinity;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0) {}
    // w = 0 makes a direction; pass 1 for a point.
    explicit constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
    explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0), w(0) {}

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Component by component, not a dot product: (1, 2, 3, 4) * (2, 2, 2, 2) is (2, 4, 6, 8). Use
    // Dot for the scalar.
    constexpr Vector4 operator*(Vector4 o) const { return {x * o.x, y * o.y, z * o.z, w * o.w}; }
    // Plain IEEE division: dividing by zero is the caller's choice.
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // s is a copy, so v /= v.w divides all four components by the original w: (2, 4, 6, 2) becomes
    // (1, 2, 3, 1).
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
    // Exact comparison; use Approximately for a tolerance.
    constexpr bool operator==(const Vector4&) const = default;

    constexpr float operator[](int i) const {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw std::out_of_range("Vector4 index must be 0..3");
        }
    }
    // The reference points into this vector and is valid only as long as the vector is. A negative
    // index throws too.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw std::out_of_range("Vector4 index must be 0..3");
        }
    }

    // Drops w.
    constexpr Vector3 xyz() const { return {x, y, z}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero rather than to noise.
    Vector4 normalized() const {
        // (0, 3, 0, 4) has length 5 and gives (0, 0.6, 0, 0.8). A NaN length fails the comparison
        // below and so also gives zero.
        float m = magnitude();
        return m > 1e-5f ? Vector4{x / m, y / m, z / m, w / m} : Vector4{};
    }
    void Normalize() { *this = normalized(); }
    constexpr void Scale(Vector4 s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
        w *= s.w;
    }
    constexpr void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }

    static Vector4 Normalize(Vector4 v) { return v.normalized(); }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // Each component is chosen separately, so the result can differ from both inputs: (1, 5, 0, 0)
    // and (3, 2, 0, 0) give (1, 2, 0, 0).
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // t outside 0..1 extrapolates: from x = 2 to x = 6, t = 1.5 gives 8. At t = 1 rounding can
    // leave the result slightly off b.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 d = target - current;
        float dist = d.magnitude();
        // Returning target itself avoids overshoot and rounding, and the zero test keeps the
        // division below defined. With target 10 away along x, a delta of 3 moves 3 towards it,
        // and -2 moves 2 away from it.
        if (dist == 0.0f || (maxDistanceDelta >= 0 && dist <= maxDistanceDelta)) return target;
        return current + d * (maxDistanceDelta / dist);
    }
    // Projection onto the line of onNormal; zero when onNormal is zero.
    static Vector4 Project(Vector4 v, Vector4 onNormal) {
        // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0, 0) onto
        // (2, 0, 0, 0) is 6 / 4 = 1.5 times onNormal, or (3, 0, 0, 0).
        float sqr = Dot(onNormal, onNormal);
        if (sqr < 1e-30f) return zero;
        return onNormal * (Dot(v, onNormal) / sqr);
    }
};

// Defined out here because Vector4 is still incomplete inside its own body; inline lets several
// source files include the header.
inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }

// True when a and b are within tolerance of each other (distance, not per component).
inline bool Approximately(Vector4 a, Vector4 b, float tolerance = 1e-5f) {
    // Comparing squares saves the root. The test is strict, so a tolerance of 0 rejects even equal
    // vectors. Offsets of 8e-6 in both x and y fail the default, as the distance is about 1.13e-5.
    return (a - b).sqrMagnitude() < tolerance * tolerance;
}

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
