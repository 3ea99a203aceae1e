// Changes the field of view of the camera hook's camera, at once or eased over a duration.
#pragma once

#include "framework/core/iaction.h"
#include "framework/variables/properties.h"

namespace Orvane::Core {

class ActionCameraFOV : public IAction {
    ENGINE_OBJECT(ActionCameraFOV, IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    float duration = 0;
    Variables::NumberProperty fieldOfView{60.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("duration", duration);
        v("fieldOfView", fieldOfView);
    }

    // A duration of about 0 (or less) sets the view at once.
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
