// A scene author's probe on the camera: writes to the engine log where the camera is when its
// controller changes motor and where it is once the transition has ended
// ("Camera: on Railway at (6.00, 3.00, 12.40) looking (-0.70, -0.30, 0.65)"), and its place
// every `interval` seconds when that is positive.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/camera/camera_motor.h"

namespace Orvane::Camera {

class CameraLog : public engine::Behaviour {
    ENGINE_OBJECT(CameraLog, engine::Behaviour)
public:
    float interval = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("interval", interval);
    }

    void Start() override;
    void LateUpdate() override;

private:
    void Write(const std::string& what);
    engine::Ref<CameraMotor> seen_;
    bool settled_ = true;
    float next_ = 0;
};

}  // namespace Orvane::Camera
