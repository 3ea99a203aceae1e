// A camera shake: smooth noise per axis, scaled by a magnitude and faded by the distance from an
// optional origin; bursts run for a duration and fade out along EASING, a sustained one until stopped.
#pragma once

#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace Orvane::Camera {

class CameraShake {
public:
    static constexpr float COEF_SHAKE_POSITION = 1;
    static constexpr float COEF_SHAKE_ROTATION = 25;
    static constexpr float SEED_MIN = 0;
    static constexpr float SEED_MAX = 1000;

    // Ease in and out from 1 at time 0 to 0 at time 1 (flat at both ends).
    static float EASING(float time);

    bool shakePosition = true;
    bool shakeRotation = true;
    float magnitude = 0.5f;
    float roughness = 10;
    engine::Vector3 seed;
    float perlinSpeed = 0;
    float startTime = 0;
    float duration = 1;
    engine::Ref<engine::Transform> origin;
    float radius = 10;

    CameraShake(float duration, float roughness, float magnitude, bool shakePosition, bool shakeRotation,
                engine::Transform* origin, float radius);
    // A copy of `other` that starts now and lasts `duration`.
    CameraShake(float duration, const CameraShake& other);

    // This frame's offset; moves along the noise by frame time x roughness.
    engine::Vector3 Update(const engine::Transform* camera);

    float GetEasing() const { return EASING(GetNormalizedProgress()); }
    // A duration of 0 or less is already over.
    float GetNormalizedProgress() const;
    bool IsComplete() const { return GetNormalizedProgress() >= 1; }
    engine::Vector3 GetInfluencePosition() const { return shakePosition ? engine::Vector3::one : engine::Vector3::zero; }
    engine::Vector3 GetInfluenceRotation() const { return shakeRotation ? engine::Vector3::one : engine::Vector3::zero; }
    // 1 without an origin; 0 at `radius` or beyond, and always 0 for a radius of 0 or less.
    float Attenuation(const engine::Transform* camera) const;
};

// Smooth two-dimensional gradient noise in [0, 1].
float PerlinNoise(float x, float y);

}  // namespace Orvane::Camera
