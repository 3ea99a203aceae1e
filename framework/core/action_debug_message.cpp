// The debug message action.
#include "framework/core/action_debug_message.h"

#include "engine/core/debug.h"

namespace Orvane::Core {

// Logs the message at the level chosen by logType, with the action's own object as context, and
// reports completion at once. An unlisted logType value is logged as a normal message.
ENGINE_DEFINE_TYPE(ActionDebugMessage, "Orvane.Core.ActionDebugMessage") {}

bool ActionDebugMessage::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    switch (logType) {
        case LogType::WARNING: engine::Debug::LogWarning(message, gameObject()); break;
        case LogType::ERROR: engine::Debug::LogError(message, gameObject()); break;
        default: engine::Debug::Log(message, gameObject()); break;
    }
    return true;
}

}  // namespace Orvane::Core
