// Camera motors: a marker in the scene (CameraMotor) and the motor type beside it that works out,
// every frame, where the camera should be and where it should look.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace Orvane::Camera {

class CameraController;
class ICameraMotorType;

class CameraMotor : public engine::Behaviour {
    ENGINE_OBJECT(CameraMotor, engine::Behaviour)
public:
    bool isMainCameraMotor = false;
    // Found on the same object when left unset.
    engine::Ref<ICameraMotorType> cameraMotorType;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("isMainCameraMotor", isMainCameraMotor);
        v("cameraMotorType", cameraMotorType);
    }

    // The motor marked main that was created last; none once it is destroyed.
    static CameraMotor* MAIN_MOTOR() { return mainMotor_.Get(); }

    void Awake() override;

private:
    static inline engine::Ref<CameraMotor> mainMotor_;
};

class ICameraMotorType : public engine::Behaviour {
    ENGINE_OBJECT(ICameraMotorType, engine::Behaviour)
public:
    enum class Projection { Orthographic = 0, Perspective = 1 };
    static constexpr const char* NAME = "ICameraMotor";

    engine::Ref<CameraMotor> cameraMotor;
    bool setCameraProperties = false;
    Projection projection = Projection::Perspective;
    float cameraSize = 5;
    float fieldOfView = 60;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("setCameraProperties", setCameraProperties);
        v("projection", projection);
        v("cameraSize", cameraSize);
        v("fieldOfView", fieldOfView);
    }

    void Initialize(CameraMotor* owner) { cameraMotor = engine::Ref<CameraMotor>(owner); }

    virtual void EnableMotor() {}
    virtual void DisableMotor() {}
    virtual void UpdateMotor() {}
    // `camera` may be none (a motor asked outside a controller).
    virtual engine::Vector3 GetPosition(CameraController* camera);
    virtual engine::Vector3 GetDirection(CameraController* camera);
    virtual bool UseSmoothPosition() { return true; }
    virtual bool UseSmoothRotation() { return true; }

    void Update() override { UpdateMotor(); }

protected:
    ICameraMotorType() = default;
};

}  // namespace Orvane::Camera
