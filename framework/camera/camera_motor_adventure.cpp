// The adventure (third-person orbit) motor.
#include "framework/camera/camera_motor_adventure.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/camera/camera_controller.h"
#include "framework/core/hooks.h"

namespace Orvane::Camera {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// The motor's own transform sits at the target point and turns with the orbit, while a child pivot
// lies out along its forward axis at the zoom distance. The controller takes the pivot's position
// and looks back along the axis. EnableMotor sets the whole rig at once; UpdateMotor then eases
// yaw, pitch, position and zoom, and does nothing until the motor is enabled. FixedUpdate
// refreshes the wall limit that UpdateMotor applies to the zoom.
ENGINE_DEFINE_TYPE(CameraMotorTypeAdventure, "Orvane.Camera.CameraMotorTypeAdventure") {}

namespace {
// Euler angles may read 350 for a pitch of -10. Without this, ClampRotation would take 350 as a
// steep pitch and stop it at the upper limit.
float SignedAngle(float degrees) { return Mathf::DeltaAngle(0, degrees); }
}  // namespace

void CameraMotorTypeAdventure::Awake() {
    // An existing pivot is kept, and the zoom values are then left untouched too.
    if (pivot) return;
    engine::GameObject* made = engine::GameObject::Create(gameObject()->name + PIVOT_SUFFIX);
    made->transform()->SetParent(transform(), false);
    made->transform()->SetLocalPosition(Vector3::forward * initialZoom + pivotOffset);
    pivot = engine::Ref<engine::Transform>(made->transform());
    wallConstrainZoom = zoomLimits.y;
    desiredZoom = currentZoom = targetZoom = initialZoom;
}

engine::Transform* CameraMotorTypeAdventure::Target() { return target.GetTransform(gameObject()); }

// The pivot lies in front of the motor, so the motor must face backward to put the camera behind.
// A target at yaw 90 gives 270.
float CameraMotorTypeAdventure::BackYaw(engine::Transform* on) const { return 180 + on->eulerAngles().y; }

void CameraMotorTypeAdventure::EnableMotor() {
    engine::Transform* to = Target();
    float yaw = transform()->eulerAngles().y;
    // The motor's own yaw stays in use when there is no target or no camera hook to read.
    switch (initialDirection) {
        case InitDirection::TargetDirection:
            if (to) yaw = to->eulerAngles().y;
            break;
        case InitDirection::MotorDirection: break;
        case InitDirection::CameraDirection:
            if (Core::HookCamera* hook = Core::HookCamera::Instance()) yaw = hook->transform()->eulerAngles().y;
            break;
    }
    targetRotationX = 180 + yaw;
    targetRotationY = SignedAngle(transform()->eulerAngles().x);
    ClampRotation();
    // Position and rotation are set before the wall cast below, which starts from this transform
    // and runs along its forward axis.
    if (to) transform()->SetPosition(to->TransformPoint(targetOffset));
    transform()->SetRotation(Quaternion::Euler(targetRotationY, targetRotationX, 0));
    _velocityPosition = Vector3::zero;
    motorEnabled = true;
    // A camera that jumps to this motor must not land behind a wall before the next physics step.
    wallConstrainZoom = WallConstrain(transform()->position(), transform()->forward());
    desiredZoom = Mathf::Clamp(initialZoom, zoomLimits.x, zoomLimits.y);
    // Skips the easing: an initial zoom of 3 with a wall at 2 starts at 2. desiredZoom stays 3, so
    // the camera moves back out once the wall no longer limits it.
    currentZoom = targetZoom = std::min(desiredZoom, wallConstrainZoom);
    if (engine::Transform* p = pivot.Get()) p->SetLocalPosition(Vector3::forward * targetZoom + pivotOffset);
}

void CameraMotorTypeAdventure::DisableMotor() { motorEnabled = false; }

void CameraMotorTypeAdventure::ClampRotation() {
    targetRotationX = Mathf::Repeat(targetRotationX, 360);
    // Not wrapped: a turn past the limit stops at it (the pitch taken at enabling is already signed).
    targetRotationY = Mathf::Clamp(targetRotationY, -maxPitch / 2, maxPitch / 2);
}

void CameraMotorTypeAdventure::UpdateMotor() {
    if (!motorEnabled) return;
    const float dt = engine::Time::deltaTime();
    const float now = engine::Time::time();
    engine::Transform* to = Target();

    if (allowOrbitInput) {
        const Vector2 input = OrbitInputReader::Read(static_cast<int>(orbitInput), sensitivity.GetValue(gameObject()), cursorLock);
        if (input.x != 0 || input.y != 0) {
            targetRotationX += input.x;
            targetRotationY += input.y;
            orbitInputTime = now;
            // Clears the swing's speed so that the next return behind the target starts from rest.
            recoverSpeedX = recoverSpeedY = 0;
        }
    }
    if (autoRepositionBehind && to && now - orbitInputTime > autoRepositionTimeout) {
        // Turns a speed into a smoothing time: 2.5 becomes 0.4 seconds. The test avoids dividing
        // by zero.
        const float smooth = autoRepositionSpeed > 0 ? 1 / autoRepositionSpeed : 0;
        // The angle version takes the short way round, so 350 to 10 is a turn of 20 degrees. Only
        // yaw returns; pitch stays where the player left it.
        targetRotationX = Mathf::SmoothDampAngle(targetRotationX, BackYaw(to), recoverSpeedX, smooth, Mathf::Infinity, dt);
        if (!std::isfinite(recoverSpeedX)) recoverSpeedX = 0;
    }
    ClampRotation();

    if (to) {
        // The orbit centre follows with the controller's own position smoothing time, or 0.1 when
        // no controller is found.
        float smooth = 0.1f;
        if (Core::HookCamera* hook = Core::HookCamera::Instance())
            if (auto* controller = hook->Get<CameraController>()) smooth = controller->cameraSmoothTime.positionDuration;
        const Vector3 next = Vector3::SmoothDamp(transform()->position(), to->TransformPoint(targetOffset),
                                                 _velocityPosition, smooth, Mathf::Infinity, dt);
        if (std::isfinite(next.x) && std::isfinite(next.y) && std::isfinite(next.z))
            transform()->SetPosition(next);
        else
            _velocityPosition = Vector3::zero;
    }
    // Covers a share of the remaining turn each frame: at a speed of 25, a frame of 0.016 seconds
    // closes 0.4 of it.
    transform()->SetRotation(
        Quaternion::Lerp(transform()->rotation(), Quaternion::Euler(targetRotationY, targetRotationX, 0), dt * orbitSpeed));

    if (allowZoom) desiredZoom = Mathf::Clamp(desiredZoom - OrbitInputReader::Scroll() * zoomSensitivity, zoomLimits.x, zoomLimits.y);
    // The wall limit holds whether or not the wheel may zoom.
    currentZoom = std::min(std::max(desiredZoom, zoomLimits.x), wallConstrainZoom);
    // currentZoom can be below zoomLimits.x, because the wall limit is applied after the minimum:
    // a wall at 0.5 beats a minimum of 1.
    targetZoom = Mathf::Lerp(targetZoom, currentZoom, dt * zoomSpeed);
    // Easing in toward a wall would leave the camera behind it for a few frames: pull in at once.
    if (wallConstrainZoom < targetZoom) targetZoom = wallConstrainZoom;
    if (engine::Transform* p = pivot.Get()) p->SetLocalPosition(Vector3::forward * targetZoom + pivotOffset);
}

float CameraMotorTypeAdventure::WallConstrain(Vector3 origin, Vector3 direction) {
    const float maxZoom = zoomLimits.y;
    // Each case that rules out a useful cast returns the full zoom, meaning no limit. The negated
    // comparisons also catch NaN.
    if (!avoidWallClip || !(direction.sqrMagnitude() >= 1e-6f) || !(maxZoom > 0) || !std::isfinite(maxZoom)) return maxZoom;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return maxZoom;
    if (hitsBuffer.empty()) hitsBuffer.resize(20);
    const float radius = std::isfinite(wallClipRadius) ? std::max(wallClipRadius, 0.0f) : 0.0f;
    const int count =
        engine::Physics::SphereCastNonAlloc(origin, radius, direction.normalized(), hitsBuffer.data(),
                                            static_cast<int>(hitsBuffer.size()), maxZoom, wallClipLayerMask,
                                            engine::QueryTriggerInteraction::Ignore);
    engine::Transform* to = Target();
    float nearest = maxZoom;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = hitsBuffer[static_cast<size_t>(i)];
        engine::Transform* on = hit.transform();
        // The cast starts at the target point, so the target's own colliders and those of its
        // children would otherwise pull the camera in.
        if (!on || (to && (on == to || on->IsChildOf(to)))) continue;
        // Drops touches in the last radius of the range. With a maximum of 10 and a radius of 0.4,
        // a hit at 9.7 is ignored and the zoom may stay at 10.
        if (hit.distance + radius > maxZoom) continue;
        if (!found || hit.distance < nearest) nearest = hit.distance;
        found = true;
    }
    // Where the sphere touched is a radius clear of the wall; the far side of the touch point
    // (distance plus radius) would be on the wall itself or behind it.
    return found ? Mathf::Clamp(nearest, 0.0f, maxZoom) : maxZoom;
}

void CameraMotorTypeAdventure::FixedUpdate() {
    // Resetting first means a disabled motor keeps no stale wall limit.
    wallConstrainZoom = zoomLimits.y;
    if (motorEnabled) wallConstrainZoom = WallConstrain(transform()->position(), transform()->forward());
}

Vector3 CameraMotorTypeAdventure::GetPosition(CameraController* camera) {
    engine::Transform* p = pivot.Get();
    return p ? p->position() : ICameraMotorType::GetPosition(camera);
}

// Taken from the orbit axis, not from pivot to target, so pivotOffset shifts the view without
// turning it.
Vector3 CameraMotorTypeAdventure::GetDirection(CameraController*) { return -transform()->forward(); }

}  // namespace Orvane::Camera
