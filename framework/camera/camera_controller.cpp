// The camera controller's frame: transition or smoothing toward the motor, projection, shakes.
#include "framework/camera/camera_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace Orvane::Camera {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// Each LateUpdate puts the camera where the current motor type asks, then lays shakes on top.
// While a transition runs, the pose is blended from the one stored when it began. After that it is
// damped toward the motor or set outright, as the motor type chooses. Start and ChangeCameraMotor
// store that starting pose, and TransitionFraction turns the elapsed time into the blend weight.
// Non-finite positions and directions are dropped along the way, so one bad frame does not stick
// in the transform or the damping velocities.
ENGINE_DEFINE_TYPE(CameraController, "Orvane.Camera.CameraController") {}

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr float NEAR_ZERO = 1e-6f;

Vector3 Damp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime) {
    if (!Finite(velocity)) velocity = Vector3::zero;
    // A bad target leaves a good current value in place. A bad current value is replaced by the
    // target, which lets the camera recover.
    if (!Finite(target) || !Finite(current)) {
        velocity = Vector3::zero;
        return Finite(current) ? current : target;
    }
    Vector3 next = Vector3::SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, engine::Time::deltaTime());
    if (!Finite(next) || !Finite(velocity)) {
        velocity = Vector3::zero;
        return current;
    }
    return next;
}

// The threshold is on the squared length, so directions shorter than about 0.001 are ignored. NaN
// passes the less-than test, hence the separate finite check.
void Look(engine::Transform* t, Vector3 direction) {
    // A zero direction says nothing about where to look: keep the rotation.
    if (direction.sqrMagnitude() < NEAR_ZERO || !Finite(direction)) return;
    t->SetRotation(Quaternion::LookRotation(direction, Vector3::up));
}

}  // namespace

Vector3 CameraController::CameraSmoothTime::GetNextPosition(Vector3 current, Vector3 target) {
    return Damp(current, target, positionVelocity, positionDuration);
}

Vector3 CameraController::CameraSmoothTime::GetNextDirection(Vector3 current, Vector3 target) {
    return Damp(current, target, rotationVelocity, rotationDuration);
}

// Null both when there is no motor and when the motor has no type, so callers need a single check.
ICameraMotorType* CameraController::CurrentMotorType() const {
    CameraMotor* motor = currentCameraMotor.Get();
    return motor ? motor->cameraMotorType.Get() : nullptr;
}

engine::Camera* CameraController::GetCamera() const { return GetComponent<engine::Camera>(); }

void CameraController::Start() {
    if (ICameraMotorType* type = CurrentMotorType()) type->EnableMotor();
    transitionTime = engine::Time::time();
    // Zero duration makes TransitionFraction return 1, so the first frames follow the motor
    // without a blend.
    transitionDuration = 0;
    transitionInitPosition = transform()->position();
    transitionInitDirection = transform()->forward();
}

void CameraController::OnDestroy() {
    if (ICameraMotorType* type = CurrentMotorType()) type->DisableMotor();
}

void CameraController::ChangeCameraMotor(CameraMotor* motor, float duration) {
    CameraMotor* current = currentCameraMotor.Get();
    if (motor && current && motor == current) return;
    // This has to come before the reference is replaced, because CurrentMotorType reads it to find
    // the motor to disable.
    if (ICameraMotorType* type = CurrentMotorType()) type->DisableMotor();
    currentCameraMotor = engine::Ref<CameraMotor>(motor);
    ICameraMotorType* type = CurrentMotorType();
    if (type) type->EnableMotor();
    // The motor is enabled first because enabling may move it, as the adventure motor does. A zero
    // duration then jumps straight to its pose, while a negative one skips both the jump and the
    // blend and leaves smoothing to close the gap.
    if (type && std::abs(duration) < NEAR_ZERO) {
        if (const Vector3 to = type->GetPosition(this); Finite(to)) transform()->SetPosition(to);
        Look(transform(), type->GetDirection(this));
    }
    // Velocities of the previous motor's smoothing say nothing about the new one.
    cameraSmoothTime.positionVelocity = Vector3::zero;
    cameraSmoothTime.rotationVelocity = Vector3::zero;
    transitionTime = engine::Time::time();
    // An infinite duration would hold the fraction at 0 for good, so non-finite values mean no
    // transition.
    transitionDuration = std::isfinite(duration) ? duration : 0;
    transitionInitPosition = transform()->position();
    transitionInitDirection = transform()->forward();
}

void CameraController::StopSustainShake(float fadeTime) {
    if (!sustainShake) return;
    // The copy must be made before the reset, which destroys the shake being copied.
    shakes.emplace_back(fadeTime, *sustainShake);
    sustainShake.reset();
}

float CameraController::TransitionFraction() const {
    // Written as a negation so that NaN, zero and negative durations all count as finished and
    // never reach the division. With a duration of 2 begun at time 10, time 10.5 gives 0.25.
    if (!(transitionDuration > 0)) return 1;
    const float t = std::max(engine::Time::time() - transitionTime, 0.0f);
    return Mathf::Clamp01(t / transitionDuration);
}

void CameraController::LateUpdate() {
    ICameraMotorType* type = CurrentMotorType();
    if (type) {
        const float fraction = TransitionFraction();
        const bool transitioning = fraction < 1;
        engine::Transform* t = transform();

        // A motor fed bad numbers leaves the camera where it is rather than nowhere.
        const Vector3 motorPosition = type->GetPosition(this);
        if (Finite(motorPosition)) {
            // The blend aims at the motor's present position, so a moving motor is still met
            // exactly when the fraction reaches 1.
            if (transitioning)
                t->SetPosition(Vector3::Lerp(transitionInitPosition, motorPosition, fraction));
            else if (type->UseSmoothPosition())
                t->SetPosition(cameraSmoothTime.GetNextPosition(t->position(), motorPosition));
            else
                t->SetPosition(motorPosition);
        }

        const Vector3 motorDirection = type->GetDirection(this);
        // NaN fails this comparison and keeps the rotation; an infinite direction gets through and
        // is left to Damp and Look.
        if (motorDirection.sqrMagnitude() >= NEAR_ZERO) {
            if (transitioning)
                Look(t, Vector3::Slerp(transitionInitDirection, motorDirection, fraction));
            else if (type->UseSmoothRotation())
                Look(t, cameraSmoothTime.GetNextDirection(t->forward(), motorDirection));
            else
                Look(t, motorDirection);
        }
        ApplyProjection(type, fraction, transitioning);
    }
    // Runs after the motor's pose is written, which would otherwise overwrite the offset, and also
    // runs when there is no motor.
    ApplyShakes();
}

void CameraController::ApplyProjection(ICameraMotorType* type, float fraction, bool transitioning) {
    engine::Camera* camera = GetCamera();
    if (!camera || !type->setCameraProperties) return;
    if (type->projection == ICameraMotorType::Projection::Orthographic) {
        camera->orthographic = true;
        camera->orthographicSize =
            transitioning ? Mathf::Lerp(camera->orthographicSize, type->cameraSize, fraction) : type->cameraSize;
    } else {
        camera->orthographic = false;
        camera->fieldOfView =
            transitioning ? Mathf::Lerp(camera->fieldOfView, type->fieldOfView, fraction) : type->fieldOfView;
    }
}

void CameraController::ApplyShakes() {
    Vector3 position, rotation;
    engine::Transform* t = transform();
    if (sustainShake) {
        const Vector3 v = sustainShake->Update(t);
        position += Vector3::Scale(v, sustainShake->GetInfluencePosition());
        rotation += Vector3::Scale(v, sustainShake->GetInfluenceRotation());
    }
    // Walking backward keeps the indices still to be visited valid when an entry is erased.
    for (int i = static_cast<int>(shakes.size()) - 1; i >= 0; --i) {
        CameraShake& shake = shakes[static_cast<size_t>(i)];
        const Vector3 v = shake.Update(t) * shake.GetEasing();
        position += Vector3::Scale(v, shake.GetInfluencePosition());
        rotation += Vector3::Scale(v, shake.GetInfluenceRotation());
        // Erasing comes last because it invalidates `shake`, and so a finishing shake still counts
        // this frame.
        if (shake.IsComplete()) shakes.erase(shakes.begin() + i);
    }
    if (position == Vector3::zero && rotation == Vector3::zero) return;
    if (!Finite(position) || !Finite(rotation)) return;  // a shake authored with bad numbers moves nothing
    t->SetLocalPosition(t->localPosition() + position * CameraShake::COEF_SHAKE_POSITION);
    t->SetLocalEulerAngles(t->localEulerAngles() + rotation * CameraShake::COEF_SHAKE_ROTATION);
}

}  // namespace Orvane::Camera
