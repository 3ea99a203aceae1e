// Camera shakes and the smooth noise behind them.
#include "framework/camera/camera_shake.h"

#include <cmath>
#include <cstdint>

#include "engine/core/math/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace Orvane::Camera {

using engine::Mathf;
using engine::Vector3;

namespace {

// A unit gradient per lattice point, from an integer hash (the same on every platform).
void Gradient(int ix, int iy, float& gx, float& gy) {
    // Unsigned arithmetic wraps on overflow by definition, which the hash relies on. The two
    // multipliers differ so that (1, 2) and (2, 1) do not hash alike.
    std::uint32_t h = static_cast<std::uint32_t>(ix) * 374761393u + static_cast<std::uint32_t>(iy) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits pick one of 65536 angles: 16384 is a quarter turn, a gradient of about (0,
    // 1).
    const float angle = static_cast<float>(h & 0xffffu) / 65536.0f * 6.28318531f;
    gx = std::cos(angle);
    gy = std::sin(angle);
}

// Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// a visible crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float Corner(int ix, int iy, float dx, float dy) {
    float gx = 0, gy = 0;
    Gradient(ix, iy, gx, gy);
    return gx * dx + gy * dy;
}

}  // namespace

float PerlinNoise(float x, float y) {
    // The middle value, which CameraShake::Update turns into no offset.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(static_cast<long long>(fx) & 0x7fffffff);
    const int iy = static_cast<int>(static_cast<long long>(fy) & 0x7fffffff);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    // Offsets are measured from each corner, hence dx - 1 for the right-hand ones.
    const float a = Mathf::LerpUnclamped(Corner(ix, iy, dx, dy), Corner(ix + 1, iy, dx - 1, dy), u);
    const float b = Mathf::LerpUnclamped(Corner(ix, iy + 1, dx, dy - 1), Corner(ix + 1, iy + 1, dx - 1, dy - 1), u);
    // A 2D gradient noise stays within +-sqrt(1/2): map that onto [0, 1].
    return Mathf::Clamp01(0.5f + Mathf::LerpUnclamped(a, b, v) * 0.70710678f);
}

float CameraShake::EASING(float time) {
    const float t = Mathf::Clamp01(time);
    // A quarter of the way through, 0.84375 of the strength is left.
    return 1 - t * t * (3 - 2 * t);
}

CameraShake::CameraShake(float duration_, float roughness_, float magnitude_, bool shakePosition_, bool shakeRotation_,
                         engine::Transform* origin_, float radius_)
    : shakePosition(shakePosition_),
      shakeRotation(shakeRotation_),
      magnitude(magnitude_),
      roughness(roughness_),
      startTime(engine::Time::time()),
      duration(duration_),
      origin(origin_),
      radius(radius_) {
    // Each axis gets its own row of the noise, so the three do not move in step.
    seed = Vector3(engine::Random::Range(SEED_MIN, SEED_MAX), engine::Random::Range(SEED_MIN, SEED_MAX),
                   engine::Random::Range(SEED_MIN, SEED_MAX));
}

// The copy keeps the seed and the position in the noise, so it carries on from where `other` is.
CameraShake::CameraShake(float duration_, const CameraShake& other) : CameraShake(other) {
    duration = duration_;
    startTime = engine::Time::time();
}

float CameraShake::GetNormalizedProgress() const {
    if (!(duration > 0)) return 1;
    return Mathf::Clamp01((engine::Time::time() - startTime) / duration);
}

float CameraShake::Attenuation(const engine::Transform* camera) const {
    // Tested first: without an origin the shake has full strength whatever the radius or camera.
    // With one, a radius of 10 and a distance of 4 give 0.6.
    const engine::Transform* from = origin.Get();
    if (!from) return 1;
    if (!(radius > 0) || !camera) return 0;
    return 1 - Mathf::Clamp01(Vector3::Distance(from->position(), camera->position()) / radius);
}

Vector3 CameraShake::Update(const engine::Transform* camera) {
    // Noise is centred on zero, so a magnitude of 0.5 moves an axis by at most 0.25. GetEasing is
    // not applied here.
    const Vector3 noise(PerlinNoise(perlinSpeed, seed.x) - 0.5f, PerlinNoise(perlinSpeed, seed.y) - 0.5f,
                        PerlinNoise(perlinSpeed, seed.z) - 0.5f);
    // Each call moves on through the noise, so a second call in a frame would speed the shake up.
    perlinSpeed += engine::Time::deltaTime() * roughness;
    return noise * (magnitude * Attenuation(camera));
}

}  // namespace Orvane::Camera
