// The motor marker and the base of motor types.
#include "framework/camera/camera_motor.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace Orvane::Camera {

ENGINE_DEFINE_TYPE(CameraMotor, "Orvane.Camera.CameraMotor") {}
ENGINE_DEFINE_TYPE(ICameraMotorType, "Orvane.Camera.ICameraMotorType") {}

void CameraMotor::Awake() {
    if (isMainCameraMotor) mainMotor_ = engine::Ref<CameraMotor>(this);
    if (!cameraMotorType) cameraMotorType = engine::Ref<ICameraMotorType>(GetComponent<ICameraMotorType>());
    if (ICameraMotorType* type = cameraMotorType.Get()) type->Initialize(this);
    // A marker placed with a camera for authoring must not draw as a second camera.
    if (engine::Camera* own = GetComponent<engine::Camera>()) own->SetEnabled(false);
}

engine::Vector3 ICameraMotorType::GetPosition(CameraController*) { return transform()->position(); }

engine::Vector3 ICameraMotorType::GetDirection(CameraController*) { return transform()->forward(); }

}  // namespace Orvane::Camera
