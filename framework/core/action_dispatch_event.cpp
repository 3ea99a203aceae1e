// The event dispatching action.
#include "framework/core/action_dispatch_event.h"

#include "framework/core/event_dispatch_manager.h"

namespace Orvane::Core {

// Passes the event name and the received target to the dispatch manager. Without a manager nothing
// is sent, yet the action still reports completion.
ENGINE_DEFINE_TYPE(ActionDispatchEvent, "Orvane.Core.ActionDispatchEvent") {}

bool ActionDispatchEvent::InstantExecute(engine::GameObject* target, const ActionArray&, int) {
    if (EventDispatchManager* bus = EventDispatchManager::Instance()) bus->Dispatch(eventName, target);
    return true;
}

}  // namespace Orvane::Core
