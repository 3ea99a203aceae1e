// Scalar math for gameplay code: constants, clamping, interpolation, angle helpers and the
// critically damped SmoothDamp. Angles are in degrees unless a name says otherwise.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive (denormal) float, as gameplay code expects from "Epsilon".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Abs(float v) { return v < 0 ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    // Zero counts as positive.
    static constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b, where there is no meaningful fraction.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // Halves go to the even neighbour, independent of the FPU rounding mode.
    static float Round(float v) {
        float f = std::floor(v);
        float diff = v - f;
        if (diff < 0.5f) return f;
        if (diff > 0.5f) return f + 1.0f;
        return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
    }
    static int FloorToInt(float v) { return ToIntSaturated(Floor(v)); }
    static int CeilToInt(float v) { return ToIntSaturated(Ceil(v)); }
    static int RoundToInt(float v) { return ToIntSaturated(Round(v)); }

    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float v, float p) { return std::pow(v, p); }
    static float Exp(float v) { return std::exp(v); }
    static float Log(float v) { return std::log(v); }
    static float Log(float v, float base) { return std::log(v) / std::log(base); }
    static float Log10(float v) { return std::log10(v); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // Wraps t into [0, length). A zero length has no range to wrap into and gives 0.
    static float Repeat(float t, float length) {
        if (length == 0.0f) return 0.0f;
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Bounces t between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }

    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Relative test for large values, a few denormal steps for values near zero.
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // Critically damped spring towards target that reaches it in about smoothTime seconds,
    // with its speed capped at maxSpeed (pass Infinity for no cap). currentVelocity carries
    // state between calls. A zero or negative deltaTime leaves everything unchanged.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
        if (!(deltaTime > 0.0f)) return current;
        smoothTime = Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float originalTo = target;
        float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        float temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * exp;
        float output = target + (change + temp) * exp;
        // Never step past the original target: stop on it instead.
        if ((originalTo - current > 0.0f) == (output > originalTo)) {
            output = originalTo;
            currentVelocity = 0.0f;
        }
        return output;
    }
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime) {
        target = current + DeltaAngle(current, target);
        return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
    }

    // 0 is not a power of two.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Smallest power of two >= value; 1 for values <= 1, saturating at 2^30.
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 1) return 1;
        if (value > (1 << 30)) return 1 << 30;
        std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
    // Nearest power of two; ties go to the larger one.
    static constexpr int ClosestPowerOfTwo(int value) {
        if (value <= 1) return 1;
        int next = NextPowerOfTwo(value);
        if (next <= value) return next;
        int prev = next >> 1;
        return (next - value <= value - prev) ? next : prev;
    }

private:
    // Out-of-range and NaN casts are undefined in C++; pin them to the int range instead.
    static int ToIntSaturated(float v) {
        if (std::isnan(v)) return 0;
        if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
};

}  // namespace engine
