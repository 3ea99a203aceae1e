// The field-of-view action.
#include "framework/catalogue/action_camera_fov.h"

#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "framework/core/easing.h"
#include "framework/core/hooks.h"

namespace Orvane::Core {

// Sets or eases the field of view of the hooked camera. InstantExecute finishes the work itself
// when there is no camera or no real duration, and otherwise returns false, leaving the change to
// the Execute coroutine.
ENGINE_DEFINE_TYPE(ActionCameraFOV, "Orvane.Core.ActionCameraFOV") {}

namespace {
engine::Camera* HookedCamera() {
    HookCamera* hook = HookCamera::Instance();
    return hook ? hook->Get<engine::Camera>() : nullptr;
}
// A negative duration would never end an eased change: it counts as none.
bool Immediate(float duration) { return !(duration > 0) || engine::Mathf::Approximately(duration, 0); }
}  // namespace

bool ActionCameraFOV::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::Camera* camera = HookedCamera();
    if (!camera) return true;
    if (!Immediate(duration)) return false;
    camera->fieldOfView = fieldOfView.GetValue(invoker);
    return true;
}

engine::Routine ActionCameraFOV::Execute(engine::GameObject* invoker, const ActionArray&, int) {
    // Held as a reference and resolved again after every yield, since the camera may be gone by
    // the next frame.
    engine::Ref<engine::Camera> camera(HookedCamera());
    if (engine::Camera* c = camera.Get()) {
        const float from = c->fieldOfView;
        const float to = fieldOfView.GetValue(invoker);
        float elapsed = 0;
        while (elapsed < duration) {
            c = camera.Get();
            if (!c) break;
            c->fieldOfView = Easing::GetEase(Easing::EaseType::ExpoInOut, from, to, elapsed / duration);
            co_yield nullptr;
            // Added after resuming, so it counts the new frame's time. With a duration of 1 and
            // frames of 0.4, values are written at 0, 0.4 and 0.8.
            elapsed += engine::Time::deltaTime();
        }
        // The loop stops short of the end, so the exact final value is set here.
        if ((c = camera.Get())) c->fieldOfView = to;
    }
    co_yield 0;
}

}  // namespace Orvane::Core
