// xorshift128 with integer seeding and integer-to-float mappings: every step is exact integer
// arithmetic or one correctly rounded float operation, so results match across platforms.
#include "engine/core/random.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

// Forces a product to be rounded to float on its own: a fused multiply-add (which compilers may
// form on some targets) would round differently and change the rejection decisions.
float Rounded(float x) {
    volatile float v = x;
    return v;
}

constexpr uint32_t SEED_MULTIPLIER = 1812433253u;

}  // namespace

void RandomSource::InitState(int seed) {
    state_.s0 = static_cast<uint32_t>(seed);
    state_.s1 = SEED_MULTIPLIER * (state_.s0 ^ (state_.s0 >> 30)) + 1;
    state_.s2 = SEED_MULTIPLIER * (state_.s1 ^ (state_.s1 >> 30)) + 2;
    state_.s3 = SEED_MULTIPLIER * (state_.s2 ^ (state_.s2 >> 30)) + 3;
}

void RandomSource::SetState(const RandomState& state) {
    if (state == RandomState{}) InitState(0);
    else state_ = state;
}

uint32_t RandomSource::NextUInt() {
    const uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float RandomSource::value() {
    // 23 high bits over 2^23 - 1: exactly 0 and exactly 1 are both reachable.
    return static_cast<float>(NextUInt() >> 9) / 8388607.0f;
}

int RandomSource::Range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(static_cast<int64_t>(min) + NextUInt() % span);
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(static_cast<int64_t>(min) - NextUInt() % span);
}

float RandomSource::Range(float min, float max) {
    const float t = value();
    // Weighted sum rather than min + t * (max - min): t == 1 lands exactly on max.
    const float r = Rounded((1.0f - t) * min) + Rounded(t * max);
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return r < lo ? lo : r > hi ? hi : r;
}

RandomPoint2 RandomSource::insideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (Rounded(x * x) + Rounded(y * y) <= 1.0f) return {x, y};
    }
}

RandomPoint3 RandomSource::insideUnitSphere() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        if (Rounded(x * x) + Rounded(y * y) + Rounded(z * z) <= 1.0f) return {x, y, z};
    }
}

RandomPoint3 RandomSource::onUnitSphere() {
    for (;;) {
        const RandomPoint3 p = insideUnitSphere();
        const float lengthSquared = Rounded(p.x * p.x) + Rounded(p.y * p.y) + Rounded(p.z * p.z);
        if (lengthSquared < 1e-6f) continue;  // too short to give a direction reliably
        const float length = std::sqrt(lengthSquared);  // correctly rounded everywhere
        return {p.x / length, p.y / length, p.z / length};
    }
}

RandomSource& Random::Global() {
    static RandomSource source(0);
    return source;
}

int Random::ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mixed = static_cast<uint64_t>(now) * 0x9E3779B97F4A7C15ull;
    return static_cast<int>(static_cast<uint32_t>(mixed >> 32));
}

}  // namespace engine
