// The assign actions.
#include "framework/catalogue/scripting/assign_actions.h"

#include "framework/core/hooks.h"

namespace Orvane::Variables {

// The common base of the assign actions. InstantExecute calls the subclass's ExecuteAssignement,
// which takes a constant, the player, the invoker or, through ReadVariableSource, another
// variable, and writes it to its own property. The action finishes at once even when nothing was
// written.
ENGINE_DEFINE_TYPE(IActionVariablesAssign, "Orvane.Variables.IActionVariablesAssign") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignBool, "Orvane.Variables.ActionVariablesAssignBool") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignNumber, "Orvane.Variables.ActionVariablesAssignNumber") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignColor, "Orvane.Variables.ActionVariablesAssignColor") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignSprite, "Orvane.Variables.ActionVariablesAssignSprite") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignTexture2D, "Orvane.Variables.ActionVariablesAssignTexture2D") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignString, "Orvane.Variables.ActionVariablesAssignString") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignGameObject, "Orvane.Variables.ActionVariablesAssignGameObject") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignVector3, "Orvane.Variables.ActionVariablesAssignVector3") {}

engine::GameObject* IActionVariablesAssign::PlayerObject() {
    // Looked up on each call, so the current player is used. What null means is left to the
    // caller's From: names and positions write nothing, while the object form assigns null.
    Orvane::Core::HookPlayer* player = Orvane::Core::HookPlayer::Instance();
    return player ? player->gameObject() : nullptr;
}

bool IActionVariablesAssign::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    ExecuteAssignement(target);
    return true;
}

bool IActionVariablesAssign::ReadVariableSource(engine::GameObject* target, engine::Value& out) const {
    // Only the helper that valueFrom selects is read. For other values `out` is untouched, and
    // false tells the caller to skip the write.
    switch (valueFrom) {
        case ValueFrom::GlobalVariable: out = global.Get(target); return true;
        case ValueFrom::LocalVariable: out = local.Get(target); return true;
        case ValueFrom::ListVariable: out = list.Get(target); return true;
        default: return false;
    }
}

}  // namespace Orvane::Variables
