// The run-time side of a clip that fires scripted logic: armed when its clip starts playing, it
// fires its track's bound component once, on the first processed frame that has one.
#pragma once

#include "engine/core/game_object.h"
#include "engine/timeline/playable.h"

namespace Orvane::Playables {

template <class T> class IGenericBehavior : public engine::PlayableBehaviour {
public:
    // The track's bound component, taken on each processed frame.
    engine::Ref<T> interactable;
    // The clip has started and has not fired yet.
    bool execute = false;
    // The object that carries the timeline player.
    engine::Ref<engine::GameObject> invoker;

    virtual void Execute() = 0;

    void OnBehaviourPlay(const engine::FrameData&) override { execute = true; }

    void ProcessFrame(const engine::FrameData&, engine::Object* playerData) override {
        interactable = dynamic_cast<T*>(playerData);
        // Without a bound component the clip stays armed for a frame that has one.
        if (!interactable || !execute) return;
        execute = false;
        Execute();
    }
};

}  // namespace Orvane::Playables
