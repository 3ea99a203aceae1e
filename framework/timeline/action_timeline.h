// The action that plays, pauses or stops a timeline player.
#pragma once

#include "engine/timeline/playable_director.h"
#include "framework/core/iaction.h"

namespace Orvane::Core {

// Sends the one command that operation selects to the referenced director, all within
// InstantExecute, which ignores its target, action list and index and returns true even when no
// director is set, so an empty reference reports no failure.
class ActionTimeline : public IAction {
    ENGINE_OBJECT(ActionTimeline, IAction)
public:
    using IAction::InstantExecute;

    enum class Operation { Play = 0, Pause = 1, Stop = 2 };

    engine::Ref<engine::PlayableDirector> director;
    Operation operation = Operation::Play;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("director", director);
        v("operation", operation);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
