// ActionTimeline: one call on the timeline player, when one is set.
#include "framework/timeline/action_timeline.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(ActionTimeline, "Orvane.Core.ActionTimeline") {}

bool ActionTimeline::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    engine::PlayableDirector* player = director.Get();
    if (!player) return true;
    switch (operation) {
        case Operation::Play: player->Play(); break;
        case Operation::Pause: player->Pause(); break;
        case Operation::Stop: player->Stop(); break;
    }
    return true;
}

}  // namespace Orvane::Core
