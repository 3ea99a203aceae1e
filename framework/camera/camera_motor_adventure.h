// The third-person orbiting camera: follows a target, turns by orbit input or swings back behind
// the target after a while without input, zooms with the wheel and pulls in before walls.
#pragma once

#include <vector>

#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"
#include "framework/camera/camera_motor.h"
#include "framework/camera/orbit_input.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/variables/properties.h"

namespace Orvane::Camera {

class CameraMotorTypeAdventure : public ICameraMotorType {
    ENGINE_OBJECT(CameraMotorTypeAdventure, ICameraMotorType)
public:
    enum class InitDirection { TargetDirection = 0, MotorDirection = 1, CameraDirection = 2 };
    enum class OrbitInput { MouseMove = 0, HoldLeftMouse = 1, HoldRightMouse = 2, HoldMiddleMouse = 3 };

    static constexpr const char* NAME = "Adventure Camera";
    static constexpr const char* INPUT_MOUSE_X = OrbitInputReader::INPUT_MOUSE_X;
    static constexpr const char* INPUT_MOUSE_Y = OrbitInputReader::INPUT_MOUSE_Y;
    static constexpr const char* INPUT_MOUSE_W = OrbitInputReader::INPUT_MOUSE_W;
    static constexpr engine::Rect MOBILE_RECT = OrbitInputReader::MOBILE_RECT;
    static constexpr const char* PIVOT_SUFFIX = " Pivot";

    engine::Ref<engine::Transform> pivot;
    bool motorEnabled = false;
    float targetRotationX = 0;  // wanted yaw
    float targetRotationY = 0;  // wanted pitch
    engine::Vector3 _velocityPosition;
    Core::TargetGameObject target{Core::TargetGameObject::Target::Player};
    engine::Vector3 targetOffset{0, 1, 0};
    engine::Vector3 pivotOffset;
    InitDirection initialDirection = InitDirection::TargetDirection;
    bool allowOrbitInput = true;
    OrbitInput orbitInput = OrbitInput::MouseMove;
    float orbitSpeed = 25;
    float orbitInputTime = -1000;
    float maxPitch = 120;
    Variables::Vector2Property sensitivity{engine::Vector2(10, 10)};
    bool allowZoom = true;
    float zoomSpeed = 25;
    float initialZoom = 3;
    float zoomSensitivity = 5;
    engine::Vector2 zoomLimits{1, 10};
    float wallConstrainZoom = 10;
    float desiredZoom = 3;
    float currentZoom = 3;
    float targetZoom = 3;
    bool avoidWallClip = true;
    float wallClipRadius = 0.4f;
    int wallClipLayerMask = ~(1 << 2);
    bool autoRepositionBehind = true;
    float autoRepositionTimeout = 1.5f;
    float autoRepositionSpeed = 2.5f;
    float recoverSpeedX = 0;
    float recoverSpeedY = 0;
    std::vector<engine::RaycastHit> hitsBuffer = std::vector<engine::RaycastHit>(20);
    bool cursorLock = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("targetOffset", targetOffset);
        v("pivotOffset", pivotOffset);
        v("initialDirection", initialDirection);
        v("allowOrbitInput", allowOrbitInput);
        v("orbitInput", orbitInput);
        v("orbitSpeed", orbitSpeed);
        v("maxPitch", maxPitch);
        v("sensitivity", sensitivity);
        v("allowZoom", allowZoom);
        v("zoomSpeed", zoomSpeed);
        v("initialZoom", initialZoom);
        v("zoomSensitivity", zoomSensitivity);
        v("zoomLimits", zoomLimits);
        v("avoidWallClip", avoidWallClip);
        v("wallClipRadius", wallClipRadius);
        v("wallClipLayerMask", wallClipLayerMask);
        v("autoRepositionBehind", autoRepositionBehind);
        v("autoRepositionTimeout", autoRepositionTimeout);
        v("autoRepositionSpeed", autoRepositionSpeed);
    }

    // The wanted yaw turns by `pitch` and the wanted pitch by `yaw` (the first argument turns sideways).
    void AddRotation(float pitch, float yaw) {
        targetRotationX += pitch;
        targetRotationY += yaw;
    }

    void Awake() override;
    void EnableMotor() override;
    void DisableMotor() override;
    void UpdateMotor() override;
    void FixedUpdate() override;
    engine::Vector3 GetPosition(CameraController* camera) override;
    engine::Vector3 GetDirection(CameraController* camera) override;

    // The wall limit for a cast from `origin` along `direction`: the nearest hit that is not on
    // the target leaves the camera where the cast sphere touched, on this side of the wall.
    float WallConstrain(engine::Vector3 origin, engine::Vector3 direction);
    // Wanted yaw and pitch brought into range: yaw in [0, 360), pitch held within +-maxPitch / 2.
    void ClampRotation();

private:
    engine::Transform* Target();
    float BackYaw(engine::Transform* target) const;
};

}  // namespace Orvane::Camera
