// Debugging actions.
#include "framework/catalogue/debug_actions.h"

#include "engine/core/debug.h"

namespace Orvane::Core {

// Logs the name of an object resolved from the invoker, passing the action's own object along with
// the message. When nothing is resolved, no message is written and the action still returns true.
// The other three types need only their definitions here, as their header bodies do nothing but
// return true.
ENGINE_DEFINE_TYPE(ActionDebugName, "Orvane.Core.ActionDebugName") {}
ENGINE_DEFINE_TYPE(ActionDebugBreak, "Orvane.Core.ActionDebugBreak") {}
ENGINE_DEFINE_TYPE(ActionDebugPause, "Orvane.Core.ActionDebugPause") {}
ENGINE_DEFINE_TYPE(ActionDebugBeep, "Orvane.Core.ActionDebugBeep") {}

bool ActionDebugName::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (engine::GameObject* go = _object.GetGameObject(invoker)) engine::Debug::Log(go->name, gameObject());
    return true;
}

}  // namespace Orvane::Core
