// The game camera's driver: follows the active motor, blends from one motor to the next over a
// transition, smooths position and direction, applies the motor's projection, and adds shakes.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "framework/camera/camera_motor.h"
#include "framework/camera/camera_shake.h"

namespace engine {
class Camera;
}

namespace Orvane::Camera {

class CameraController : public engine::Behaviour {
    ENGINE_OBJECT(CameraController, engine::Behaviour)
public:
    struct CameraSmoothTime {
        float positionDuration = 0.1f;
        float rotationDuration = 0.1f;
        engine::Vector3 positionVelocity;
        engine::Vector3 rotationVelocity;

        template <class V> void Reflect(V& v) {
            v("positionDuration", positionDuration);
            v("rotationDuration", rotationDuration);
        }

        // Critically damped steps over this frame's time. A step that would turn a value or a
        // velocity non-finite is dropped: the velocity is cleared and the current value kept.
        engine::Vector3 GetNextPosition(engine::Vector3 current, engine::Vector3 target);
        engine::Vector3 GetNextDirection(engine::Vector3 current, engine::Vector3 target);
    };

    engine::Ref<CameraMotor> currentCameraMotor;
    float transitionTime = 0;
    float transitionDuration = 0;
    engine::Vector3 transitionInitPosition;
    engine::Vector3 transitionInitDirection;
    CameraSmoothTime cameraSmoothTime;
    std::optional<CameraShake> sustainShake;
    std::vector<CameraShake> shakes;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("currentCameraMotor", currentCameraMotor);
        v("cameraSmoothTime", cameraSmoothTime);
    }

    void Start() override;
    void LateUpdate() override;
    // The current motor is told it is no longer driving (a first-person view shows the model again).
    void OnDestroy() override;

    // Nothing when `motor` is the current one. A none motor only disables the current one.
    void ChangeCameraMotor(CameraMotor* motor, float transitionDuration);
    void AddShake(const CameraShake& shake) { shakes.push_back(shake); }
    // Replaces a running sustained shake at once.
    void SetSustainShake(const CameraShake& shake) { sustainShake = shake; }
    // The sustained shake fades out as a burst lasting `fadeTime`.
    void StopSustainShake(float fadeTime);

    // The share of the running transition that has passed; 1 when none runs.
    float TransitionFraction() const;
    ICameraMotorType* CurrentMotorType() const;
    engine::Camera* GetCamera() const;

private:
    void ApplyProjection(ICameraMotorType* type, float fraction, bool transitioning);
    void ApplyShakes();
};

}  // namespace Orvane::Camera
