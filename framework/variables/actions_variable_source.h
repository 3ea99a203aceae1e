// The Variable source of the actions that run or cancel other action lists: the Actions found
// on the scene object that a variable holds for the invoker.
#pragma once

#include "engine/core/game_object.h"
#include "framework/core/actions.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Variables {

enum class ActionsLookup {
    Self,  // the Actions on the object itself (running a list)
    SelfOrChildren,  // the first on the object or its children (cancelling a list)
};

// None when the variable holds no scene object or the object has no such Actions.
Orvane::Core::Actions* ActionsInVariable(const VariableProperty& variable, engine::GameObject* invoker,
                                         ActionsLookup lookup);

// The `variable` field's default on those actions: a local variable.
inline VariableProperty DefaultActionsVariable() {
    return VariableProperty(VariableProperty::GetVarType::LocalVariable);
}

}  // namespace Orvane::Variables
