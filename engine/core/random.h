// Seedable random numbers that give the same sequence for a seed on every platform, compiler and
// standard library: xorshift128 behind one global generator (Random) and owned instances (RandomSource).
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace engine {

// The whole generator state; save it to replay a sequence. An all-zero state is invalid (the
// generator would only produce zeros) and SetState replaces it by the state of seed 0.
struct RandomState {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const RandomState&) const = default;
};

// Results of the geometric draws (plain, so this header needs no math types).
struct RandomPoint2 {
    float x = 0, y = 0;
};
struct RandomPoint3 {
    float x = 0, y = 0, z = 0;
};

class RandomSource {
public:
    explicit RandomSource(int seed = 0) { InitState(seed); }

    // s0 = seed, s[i] = 1812433253 * (s[i-1] ^ (s[i-1] >> 30)) + i.
    void InitState(int seed);
    RandomState state() const { return state_; }
    void SetState(const RandomState& state);

    uint32_t NextUInt();  // the raw xorshift128 output
    float value();  // [0, 1], both ends included
    // [min, max): max excluded. When max < min the range is mirrored: the result is in (max, min].
    // min == max returns min.
    int Range(int min, int max);
    // [min, max], both ends included (either order).
    float Range(float min, float max);
    // Any floating-point argument picks the float range, as a script's Range(0, 2.5f) expects.
    template <class A, class B>
    requires(std::floating_point<A> || std::floating_point<B>) &&
        std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> float Range(A min, B max) {
        return Range(static_cast<float>(min), static_cast<float>(max));
    }

    // Uniform in the unit disc / ball, and on the sphere; by rejection, so no trigonometry whose
    // last bits differ between platforms.
    RandomPoint2 insideUnitCircle();
    RandomPoint3 insideUnitSphere();
    RandomPoint3 onUnitSphere();

private:
    RandomState state_;
};

// The global generator of the game. It starts from seed 0, so a run is reproducible unless the
// program seeds it (InitState(Random::ClockSeed()) for play). Not thread-safe: the main thread owns it.
class Random {
public:
    static void InitState(int seed) { Global().InitState(seed); }
    static RandomState state() { return Global().state(); }
    static void SetState(const RandomState& state) { Global().SetState(state); }

    static float value() { return Global().value(); }
    static int Range(int min, int max) { return Global().Range(min, max); }
    static float Range(float min, float max) { return Global().Range(min, max); }
    template <class A, class B>
    requires(std::floating_point<A> || std::floating_point<B>) &&
        std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> static float Range(A min, B max) {
        return Global().Range(static_cast<float>(min), static_cast<float>(max));
    }
    static RandomPoint2 insideUnitCircle() { return Global().insideUnitCircle(); }
    static RandomPoint3 insideUnitSphere() { return Global().insideUnitSphere(); }
    static RandomPoint3 onUnitSphere() { return Global().onUnitSphere(); }

    static RandomSource& Global();
    static int ClockSeed();  // a seed that differs from run to run
};

}  // namespace engine
