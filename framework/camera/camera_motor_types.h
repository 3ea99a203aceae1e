// The simple motor types: a fixed point, a rail that follows a target along a line, a point
// that follows an anchor, an over-the-shoulder view of a target, and an eased move to an end point.
// Points of a motor (end points, rail points) are authored in the motor's own space.
#pragma once

#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "framework/camera/camera_motor.h"
#include "framework/catalogue/target_direction.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/catalogue/target_position.h"
#include "framework/core/easing.h"

namespace Orvane::Camera {

class CameraMotorTypeFixed : public ICameraMotorType {
    ENGINE_OBJECT(CameraMotorTypeFixed, ICameraMotorType)
public:
    static constexpr const char* NAME = "Fixed Camera";

    Core::TargetDirection lookAt{Core::TargetDirection::Target::CurrentDirection};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("lookAt", lookAt);
    }

    engine::Vector3 GetDirection(CameraController* camera) override;
};

// The child object that a rail or tween motor moves, made with the motor.
class IMotorWithHead : public ICameraMotorType {
    ENGINE_OBJECT(IMotorWithHead, ICameraMotorType)
public:
    static constexpr const char* HEAD_NAME = "Motor Head";
    engine::Ref<engine::Transform> cameraHead;

    void Awake() override;
    engine::Vector3 GetPosition(CameraController* camera) override;

protected:
    IMotorWithHead() = default;
    engine::Transform* Head();
};

class CameraMotorTypeRailway : public IMotorWithHead {
    ENGINE_OBJECT(CameraMotorTypeRailway, IMotorWithHead)
public:
    static constexpr const char* NAME = "Railway Camera";

    engine::Vector3 cameraEndPoint{5, 0, 0};
    // Two points; a rail with fewer keeps the head at the motor.
    std::vector<engine::Vector3> targetPoints{engine::Vector3(0, -5, 0), engine::Vector3(5, -5, 0)};
    Core::TargetPosition target{Core::TargetPosition::Target::Player};
    Core::TargetDirection lookAt{Core::TargetDirection::Target::Player};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("cameraEndPoint", cameraEndPoint);
        v("targetPoints", targetPoints);
        v("target", target);
        v("lookAt", lookAt);
    }

    // How far along the rail `point` lies: 0 at the first rail point, 1 at the second; 0 when
    // the two rail points coincide. Not clamped.
    float RailFraction(engine::Vector3 point) const;

    void UpdateMotor() override;
    engine::Vector3 GetDirection(CameraController* camera) override;
};

class CameraMotorTypeFollow : public ICameraMotorType {
    ENGINE_OBJECT(CameraMotorTypeFollow, ICameraMotorType)
public:
    static constexpr const char* NAME = "Follow Camera";

    Core::TargetGameObject anchor{Core::TargetGameObject::Target::Player};
    engine::Vector3 anchorOffset{0, 2, -3};
    Core::TargetDirection lookAt{Core::TargetDirection::Target::Player};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("anchor", anchor);
        v("anchorOffset", anchorOffset);
        v("lookAt", lookAt);
    }

    // An anchor that resolves to the motor's own object is no anchor: following it would move
    // the motor away from itself every frame.
    void UpdateMotor() override;
    engine::Vector3 GetDirection(CameraController* camera) override;
};

class CameraMotorTypeTarget : public ICameraMotorType {
    ENGINE_OBJECT(CameraMotorTypeTarget, ICameraMotorType)
public:
    static constexpr const char* NAME = "Target Camera";

    float anchorDistance = 3;
    float horizontalOffset = 0.5f;
    Core::TargetGameObject anchor{Core::TargetGameObject::Target::Player};
    engine::Vector3 anchorOffset;
    Core::TargetPosition target{Core::TargetPosition::Target::Player};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("anchorDistance", anchorDistance);
        v("horizontalOffset", horizontalOffset);
        v("anchor", anchor);
        v("anchorOffset", anchorOffset);
        v("target", target);
    }

    void UpdateMotor() override;
};

class CameraMotorTypeTween : public IMotorWithHead {
    ENGINE_OBJECT(CameraMotorTypeTween, IMotorWithHead)
public:
    static constexpr const char* NAME = "Tween Camera";

    engine::Vector3 cameraEndPoint{5, 0, 0};
    float duration = 2;
    Core::Easing::EaseType easing = Core::Easing::EaseType::Linear;
    Core::TargetDirection lookAt{Core::TargetDirection::Target::CurrentDirection};
    float beginTime = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("cameraEndPoint", cameraEndPoint);
        v("duration", duration);
        v("easing", easing);
        v("lookAt", lookAt);
    }

    // The share of the move done: 1 once `duration` has passed, and at once for a duration of 0 or less.
    float Progress() const;

    void EnableMotor() override;
    void UpdateMotor() override;
    engine::Vector3 GetDirection(CameraController* camera) override;
};

}  // namespace Orvane::Camera
