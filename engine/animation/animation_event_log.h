// A scene author's probe: writes every clip event its animator fires to the engine log
// ("Hero: Event_LeftStep (Walk, weight 1) at (1.40, 0.00, 0.25)"), so that a run shows when the
// feet touched the ground and where the model was.
#pragma once

#include "engine/animation/animator.h"

namespace engine {

class AnimationEventLog : public Behaviour, public IAnimationEventReceiver {
    ENGINE_OBJECT(AnimationEventLog, Behaviour)
public:
    bool logPosition = true;
    // Events of clips weighing less than this are left out.
    float minWeight = 0;

    template <class V> void Reflect(V& v) {
        v("logPosition", logPosition);
        v("minWeight", minWeight);
    }

    void OnAnimationEvent(const AnimationEventInfo& info) override;
};

}  // namespace engine
