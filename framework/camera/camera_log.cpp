// The camera probe.
#include "framework/camera/camera_log.h"

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "framework/camera/camera_controller.h"

namespace Orvane::Camera {

// Compares the controller's motor with the one last seen and logs each change, then logs once more
// when the transition is over. A separate timer adds periodic lines.
ENGINE_DEFINE_TYPE(CameraLog, "Orvane.Camera.CameraLog") {}

namespace {
std::string Text(engine::Vector3 v) { return engine::Format("({0:0.00}, {1:0.00}, {2:0.00})", v.x, v.y, v.z); }
std::string NameOf(const CameraMotor* motor) { return motor ? motor->gameObject()->name : "(none)"; }
}  // namespace

void CameraLog::Start() {
    // Taking the starting motor as already seen, with settled_ true by default, keeps it from
    // being logged as a change.
    if (auto* controller = GetComponent<CameraController>()) seen_ = controller->currentCameraMotor;
    next_ = engine::Time::time() + interval;
}

void CameraLog::Write(const std::string& what) {
    engine::Debug::Log(engine::Format("Camera: {0} at {1} looking {2}", what, Text(transform()->position()),
                                      Text(transform()->forward())),
                       this);
}

// Put after the controller on the camera, so it runs after the controller has moved the camera.
void CameraLog::LateUpdate() {
    auto* controller = GetComponent<CameraController>();
    if (!controller) return;
    CameraMotor* current = controller->currentCameraMotor.Get();
    if (!seen_.SameObject(current)) {
        // Written before seen_ is updated, since the line needs the old motor's name.
        Write(engine::Format("to {0} from {1}", NameOf(current), NameOf(seen_.Get())));
        seen_ = controller->currentCameraMotor;
        settled_ = false;
    } else if (!settled_ && controller->TransitionFraction() >= 1) {
        Write("on " + NameOf(current));
        settled_ = true;
    }
    if (interval > 0 && engine::Time::time() >= next_) {
        // Steps from the planned time, not from now, so the rhythm does not drift. After a long
        // frame it writes one line per frame until it has caught up.
        next_ += interval;
        Write("with " + NameOf(current));
    }
}

}  // namespace Orvane::Camera
