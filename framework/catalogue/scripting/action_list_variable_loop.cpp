// The list loop action.
#include "framework/catalogue/scripting/action_list_variable_loop.h"

#include "framework/catalogue/target_game_object.h"
#include "framework/variables/list_variables.h"

namespace Orvane::Variables {

// Execute walks the list and starts the chosen Actions or Conditions with each element's object as
// invoker. After starting an Actions it waits on two shared flags: OnCompleteActions sets
// executionComplete, Stop sets forceStop. Both methods are also registered by name on the type.
ENGINE_DEFINE_TYPE(ActionListVariableLoop, "Orvane.Variables.ActionListVariableLoop") {
    type.Method("OnCompleteActions", &ActionListVariableLoop::OnCompleteActions);
    type.Method("Stop", &ActionListVariableLoop::Stop);
}

void ActionListVariableLoop::Stop() {
    IAction::Stop();
    forceStop = true;
}

engine::Routine ActionListVariableLoop::Execute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    // A Stop of an earlier run must not empty this one.
    forceStop = false;
    executionComplete = false;
    // Kept as a reference because the list may be destroyed during a wait; the loop tests it again
    // before each element.
    engine::Ref<ListVariables> list(listVariables.GetListVariables(target));
    if (!list) {
        co_yield 0;
        co_return;
    }

    engine::Ref<Orvane::Core::Actions> runActions;
    engine::Ref<Orvane::Core::Conditions> runConditions;
    // At most one of the two references is filled. If the variable holds no object, or one without
    // the wanted component, both stay empty and the loop ends at the first element that has an
    // object.
    switch (source) {
        case Source::Actions: runActions = actions; break;
        case Source::Conditions: runConditions = conditions; break;
        case Source::VariableWithActions:
        case Source::VariableWithConditions:
            if (engine::GameObject* holder = Orvane::Core::detail::ObjectInValue(variable.Get(target))) {
                if (source == Source::VariableWithActions) runActions = holder->GetComponent<Orvane::Core::Actions>();
                else runConditions = holder->GetComponent<Orvane::Core::Conditions>();
            }
            break;
    }

    // With three elements, one appended during the third run is still visited, as index 3.
    for (int i = 0; list && i < list->count(); ++i) {
        if (forceStop) break;
        const Variable* element = list->Get(i);
        engine::GameObject* invoker = element ? Orvane::Core::detail::ObjectInValue(element->Get()) : nullptr;
        // An element without a scene object is passed over and does not end the loop.
        if (!invoker) continue;
        // Cleared before Execute, since a list that finishes at once may call back inside that
        // call; clearing afterwards would lose the signal and the wait would not end.
        executionComplete = false;
        if (Orvane::Core::Actions* a = runActions.Get()) {
            Orvane::Core::IActionsList* actionsList = a->EnsureList();
            if (!actionsList) break;
            actionsList->Execute(
                invoker, [self = engine::ObjectPtr<ActionListVariableLoop>(this)] { self->OnCompleteActions(); },
                Orvane::Core::Parameters());
            // A destroyed Actions never reports its end: stop waiting for it then.
            co_yield engine::WaitUntil{[this, runActions] { return executionComplete || forceStop || !runActions; }};
        } else if (Orvane::Core::Conditions* c = runConditions.Get()) {
            // Nothing is yielded here, so successive elements are handled without a wait between
            // them.
            c->Interact(invoker, Orvane::Core::Parameters());
        } else {
            break;  // nothing to run (or it was destroyed)
        }
    }
    co_yield 0;
}

}  // namespace Orvane::Variables
