// The camera actions.
#include "framework/camera/camera_actions.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "framework/camera/camera_controller.h"
#include "framework/camera/camera_motor_adventure.h"
#include "framework/camera/camera_motor_types.h"
#include "framework/core/hooks.h"

namespace Orvane::Camera {

using Core::ActionArray;
using engine::GameObject;

// Carries out the camera steps of an action list. Steps on the view as a whole go through the
// camera hook to its controller or camera, while the others find a motor, check its type and write
// settings into it for the motor to use later. Whatever is not found is skipped and the step still
// reports itself done, so a list is not held up. Only the adventure step can go on over several
// frames, when it has offsets to move.
ENGINE_DEFINE_TYPE(IActionCameraMotor, "Orvane.Camera.IActionCameraMotor") {}
ENGINE_DEFINE_TYPE(ActionCameraChange, "Orvane.Camera.ActionCameraChange") {}
ENGINE_DEFINE_TYPE(ActionCameraCullingMask, "Orvane.Camera.ActionCameraCullingMask") {}
ENGINE_DEFINE_TYPE(ActionCameraDamping, "Orvane.Camera.ActionCameraDamping") {}
ENGINE_DEFINE_TYPE(ActionCameraRotate, "Orvane.Camera.ActionCameraRotate") {}
ENGINE_DEFINE_TYPE(IActionCameraShake, "Orvane.Camera.IActionCameraShake") {}
ENGINE_DEFINE_TYPE(ActionCameraShakeBurst, "Orvane.Camera.ActionCameraShakeBurst") {}
ENGINE_DEFINE_TYPE(ActionCameraShakeSustain, "Orvane.Camera.ActionCameraShakeSustain") {}
ENGINE_DEFINE_TYPE(ActionFixedCamera, "Orvane.Camera.ActionFixedCamera") {}
ENGINE_DEFINE_TYPE(ActionFollowCamera, "Orvane.Camera.ActionFollowCamera") {}
ENGINE_DEFINE_TYPE(ActionRailwayCamera, "Orvane.Camera.ActionRailwayCamera") {}
ENGINE_DEFINE_TYPE(ActionTargetCamera, "Orvane.Camera.ActionTargetCamera") {}
ENGINE_DEFINE_TYPE(ActionFPSCamera, "Orvane.Camera.ActionFPSCamera") {}
ENGINE_DEFINE_TYPE(ActionAdventureCamera, "Orvane.Camera.ActionAdventureCamera") {}

// Looked up afresh on each call, so callers hold no controller between steps and must check for
// null.
CameraController* HookedController() {
    Core::HookCamera* hook = Core::HookCamera::Instance();
    return hook ? hook->Get<CameraController>() : nullptr;
}

template <class T> T* IActionCameraMotor::MotorTypeExactly() const {
    CameraMotor* motor = Motor();
    ICameraMotorType* type = motor ? motor->cameraMotorType.Get() : nullptr;
    // typeid compares the object's real class, which is what makes the static_cast valid. The
    // template body is in this source file, so another source file can use it only for a T
    // instantiated here.
    return type && typeid(*type) == typeid(T) ? static_cast<T*>(type) : nullptr;
}

// ---- change, culling, damping, rotate -----------------------------------------------------

CameraMotor* ActionCameraChange::ResolveMotor(GameObject* invoker) const {
    // The main motor flag wins over `from`, and the variable is read only when neither other
    // source was chosen.
    if (mainCameraMotor) return CameraMotor::MAIN_MOTOR();
    if (from == CameraMotorFrom::CameraMotor) return cameraMotor.Get();
    // The variable holds an object, not a motor, so the component is looked up on it. An empty
    // variable gives null.
    GameObject* held = Core::detail::ObjectInValue(variable.Get(invoker));
    return held ? held->GetComponent<CameraMotor>() : nullptr;
}

bool ActionCameraChange::InstantExecute(GameObject* invoker, const ActionArray&, int) {
    CameraMotor* motor = ResolveMotor(invoker);
    CameraController* controller = HookedController();
    // Needs both ends: without a motor or a controller the current motor stays.
    if (motor && controller) controller->ChangeCameraMotor(motor, transitionTime);
    return true;
}

bool ActionCameraCullingMask::InstantExecute(GameObject*, const ActionArray&, int) {
    Core::HookCamera* hook = Core::HookCamera::Instance();
    // Replaces the whole mask; layers are not added to or taken from the old one.
    if (engine::Camera* camera = hook ? hook->Get<engine::Camera>() : nullptr) camera->cullingMask = cullingMask;
    return true;
}

bool ActionCameraDamping::InstantExecute(GameObject*, const ActionArray&, int) {
    if (CameraController* controller = HookedController()) {
        // These stay in force after the step, until something else writes them.
        controller->cameraSmoothTime.positionDuration = dampingTranslation;
        controller->cameraSmoothTime.rotationDuration = dampingRotation;
    }
    return true;
}

bool ActionCameraRotate::InstantExecute(GameObject* invoker, const ActionArray&, int) {
    CameraMotor* motor = mainCamera ? CameraMotor::MAIN_MOTOR() : cameraMotor.Get();
    ICameraMotorType* type = motor ? motor->cameraMotorType.Get() : nullptr;
    if (!type) return true;
    const float p = pitch.GetValue(invoker);
    const float y = yaw.GetValue(invoker);
    // Pitch goes to the Y target and yaw to the X target. Both are added, so running a pitch of 10
    // twice raises the target by 20. Unlike MotorTypeExactly, the dynamic_cast also accepts
    // subclasses; a motor of any other type is left alone.
    if (auto* adventure = dynamic_cast<CameraMotorTypeAdventure*>(type)) {
        adventure->targetRotationY += p;
        adventure->targetRotationX += y;
    } else if (auto* first = dynamic_cast<CameraMotorTypeFirstPerson*>(type)) {
        first->targetRotationY += p;
        first->targetRotationX += y;
    }
    return true;
}

// ---- shakes --------------------------------------------------------------------------------

CameraShake IActionCameraShake::MakeShake(float duration, GameObject* invoker) const {
    // The origin is resolved here, once, for this invoker. Without setOrigin the shake gets a null
    // origin, though the radius is still passed.
    return CameraShake(duration, roughness, magnitude, shakePosition, shakeRotation,
                       setOrigin ? origin.GetTransform(invoker) : nullptr, radius);
}

bool ActionCameraShakeBurst::InstantExecute(GameObject* invoker, const ActionArray&, int) {
    if (CameraController* controller = HookedController()) controller->AddShake(MakeShake(duration, invoker));
    return true;
}

// A sustained shake has no duration of its own: it runs until stopped.
bool ActionCameraShakeSustain::InstantExecute(GameObject* invoker, const ActionArray&, int) {
    CameraController* controller = HookedController();
    if (!controller) return true;
    // Stopping uses only fadeTime; the noise settings matter only when starting.
    if (type == Type::StopShake)
        controller->StopSustainShake(fadeTime);
    else
        controller->SetSustainShake(MakeShake(0, invoker));
    return true;
}

// ---- motor configurers ---------------------------------------------------------------------

bool ActionFixedCamera::InstantExecute(GameObject*, const ActionArray&, int) {
    if (auto* motor = MotorTypeExactly<CameraMotorTypeFixed>()) motor->lookAt = lookAt;
    return true;
}

bool ActionFollowCamera::InstantExecute(GameObject*, const ActionArray&, int) {
    if (auto* motor = MotorTypeExactly<CameraMotorTypeFollow>()) {
        // The selectors are handed over unresolved; nothing is looked up for the invoker here.
        motor->anchor = anchor;
        motor->lookAt = lookAt;
    }
    return true;
}

bool ActionRailwayCamera::InstantExecute(GameObject*, const ActionArray&, int) {
    if (auto* motor = MotorTypeExactly<CameraMotorTypeRailway>()) motor->target = target;
    return true;
}

bool ActionTargetCamera::InstantExecute(GameObject*, const ActionArray&, int) {
    if (auto* motor = MotorTypeExactly<CameraMotorTypeTarget>()) {
        // All four are written as a set, so a field left at its default also replaces the motor's
        // value.
        motor->anchorDistance = anchorDistance;
        motor->horizontalOffset = horizontalOffset;
        motor->anchor = anchor;
        motor->target = target;
    }
    return true;
}

bool ActionFPSCamera::InstantExecute(GameObject*, const ActionArray&, int) {
    if (auto* motor = MotorTypeExactly<CameraMotorTypeFirstPerson>()) {
        motor->positionOffset = positionOffset;
        motor->headbobPeriod = period;
        motor->headbobAmount = amount;
        motor->modelManipulator = modelManipulator;
    }
    return true;
}

bool ActionAdventureCamera::InstantExecute(GameObject*, const ActionArray&, int) {
    if (auto* motor = MotorTypeExactly<CameraMotorTypeAdventure>()) {
        motor->allowOrbitInput = allowOrbitInput;
        motor->allowZoom = allowZoom;
        motor->avoidWallClip = avoidWallClip;
    }
    // False when an offset is to change, which leaves the rest to Execute; the switches above are
    // already applied by then.
    return !changeTargetOffset && !changePivotOffset;
}

engine::Routine ActionAdventureCamera::Execute(GameObject*, const ActionArray&, int) {
    // Held by reference and fetched again after every yield, because the motor can be gone by the
    // time the routine resumes.
    engine::Ref<CameraMotorTypeAdventure> motor(MotorTypeExactly<CameraMotorTypeAdventure>());
    if (CameraMotorTypeAdventure* m = motor.Get()) {
        const float start = engine::Time::time();
        const engine::Vector3 fromTarget = m->targetOffset, fromPivot = m->pivotOffset;
        // An offset that is not to change gets the same start and end, so it is held at its
        // starting value for the whole move, overwriting changes made elsewhere meanwhile.
        const engine::Vector3 toTarget = changeTargetOffset ? targetOffset : fromTarget;
        const engine::Vector3 toPivot = changePivotOffset ? pivotOffset : fromPivot;
        // With a duration of 0.2, a frame 0.05 after the start gives t = 0.25. A duration of 0
        // still makes one pass, with t = 1; a negative one skips the loop. `duration` is read from
        // the action on every pass.
        while (engine::Time::time() <= start + duration) {
            m = motor.Get();
            if (!m) break;
            const float t = duration > 0 ? engine::Mathf::Clamp01((engine::Time::time() - start) / duration) : 1.0f;
            m->targetOffset = engine::Vector3::Lerp(fromTarget, toTarget, t);
            m->pivotOffset = engine::Vector3::Lerp(fromPivot, toPivot, t);
            co_yield nullptr;
        }
        // The last pass may have stopped short, at t = 0.9 say, so the exact end values are
        // written here.
        if ((m = motor.Get())) {
            m->targetOffset = toTarget;
            m->pivotOffset = toPivot;
        }
    }
    co_yield 0;
}

}  // namespace Orvane::Camera
