// Two-component float vector: screen points, UI sizes, planar directions. Angles in degrees.
#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "engine/core/math/mathf.h"

namespace engine {

// Holds a plain pair of floats with arithmetic, geometric helpers and time-stepped smoothing,
// nearly all of it inline. Values are passed and returned by copy, so a call changes its object or
// a reference argument only where the signature says so. The clamped blend forwards to its
// unclamped form, and the length-based helpers build on the squared length, taking a root where a
// true length is needed. Smoothing is the one operation with state across calls: the caller keeps
// the velocity and hands it back each step.
struct Vector2 {
    float x = 0, y = 0;

    // Declared here and defined below the struct, because Vector2 is still incomplete inside its
    // own body and cannot yet be a constexpr value.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    // Plain IEEE division: dividing by zero is the caller's choice.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Exact comparison; use Approximately for a tolerance.
    constexpr bool operator==(const Vector2&) const = default;

    // A bad index throws at run time; in a constant expression it fails to compile instead.
    constexpr float operator[](int i) const {
        switch (i) {
            case 0: return x;
            case 1: return y;
            default: throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }
    constexpr float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            default: throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero rather than to noise.
    Vector2 normalized() const {
        float m = magnitude();
        // A NaN length fails this comparison too and gives zero. For (3, 4), m is 5 and the result
        // (0.6, 0.8).
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    void Normalize() { *this = normalized(); }
    constexpr void Scale(Vector2 s) {
        x *= s.x;
        y *= s.y;
    }
    constexpr void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }

    static Vector2 Normalize(Vector2 v) { return v.normalized(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Taken per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // The normal must be unit length. Direction (1, -1) against normal (0, 1) has dot -1, giving
    // (1, 1).
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - normal * (2.0f * Dot(normal, direction));
    }

    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 d = target - current;
        float dist = d.magnitude();
        // The zero test prevents 0/0 below. A negative delta skips the arrival test and moves away
        // from the target. From (0, 0) to (3, 4) with delta 2, the scale is 2/5 and the result
        // (1.2, 1.6).
        if (dist == 0.0f || (maxDistanceDelta >= 0 && dist <= maxDistanceDelta)) return target;
        return current + d * (maxDistanceDelta / dist);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sqr = v.sqrMagnitude();
        // Comparing squares saves the root for vectors within the limit, and a zero vector never
        // reaches the division. An infinite maxLength leaves finite vectors unchanged.
        if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
        return v;
    }

    // Unsigned angle in degrees; 0 when either vector is zero.
    static float Angle(Vector2 from, Vector2 to) {
        double cross = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
        double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y;
        // Cross and dot both scale with the product of the lengths, so neither input needs
        // normalising. (1, 0) and (1, 1) give atan2(1, 1), or 45 degrees.
        return static_cast<float>(std::atan2(std::fabs(cross), dot) * (180.0 / 3.14159265358979323846));
    }
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(Vector2 from, Vector2 to) {
        float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
        return Angle(from, to) * sign;
    }

    // Vector form of Mathf::SmoothDamp: same spring, speed cap on the length of the step.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// Advances a critically damped spring by one step. Pass the same currentVelocity each time, since
// it carries the motion between steps.
inline Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                                   float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN step returns here as well, leaving the velocity
    // untouched.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite, at most about 20000.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling the exponential: x = 1 gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 change = current - target;
    Vector2 originalTo = target;
    // Caps the lag behind the target, which limits speed: maxSpeed 10 and smoothTime 0.5 allow a
    // lag of 5. The target is then moved to match the shortened lag.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    Vector2 temp = (currentVelocity + change * omega) * deltaTime;
    // Must follow temp, which needs the velocity from before this update.
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector2 output = target + (change + temp) * exp;
    // Positive when output lies beyond the original target in the direction of travel; it then
    // lands there at rest rather than oscillating.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero;
    }
    return output;
}

// True when a and b are within tolerance of each other (distance, not per component).
inline bool Approximately(Vector2 a, Vector2 b, float tolerance = 1e-5f) {
    // The comparison is strict, so a tolerance of 0 rejects even equal vectors.
    return (a - b).sqrMagnitude() < tolerance * tolerance;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine
