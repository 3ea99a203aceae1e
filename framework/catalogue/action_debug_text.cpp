// The text debugging action.
#include "framework/catalogue/action_debug_text.h"

#include "engine/core/debug.h"

namespace Orvane::Core {

// Logs the current string of a UI text, passing its own object along, and reports completion even
// without a text.
ENGINE_DEFINE_TYPE(ActionDebugText, "Orvane.Core.ActionDebugText") {}

bool ActionDebugText::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    if (engine::Text* shown = text.Get()) engine::Debug::Log(shown->text, gameObject());
    return true;
}

}  // namespace Orvane::Core
