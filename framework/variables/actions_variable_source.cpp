// Resolving the Variable source of ActionActions and ActionCancelActions.
#include "framework/variables/actions_variable_source.h"

namespace Orvane::Variables {

// Reads the variable for the invoker and narrows its object to a GameObject. The dynamic_cast
// gives null both for no object and for another class, so one check covers both before the
// component lookup.
Orvane::Core::Actions* ActionsInVariable(const VariableProperty& variable, engine::GameObject* invoker,
                                         ActionsLookup lookup) {
    const engine::Value value = variable.Get(invoker);
    auto* object = dynamic_cast<engine::GameObject*>(value.GetObject());
    if (!object) return nullptr;
    return lookup == ActionsLookup::Self ? object->GetComponent<Orvane::Core::Actions>()
                                         : object->GetComponentInChildren<Orvane::Core::Actions>();
}

}  // namespace Orvane::Variables
