// Runs an action list (waiting for each run) or a Conditions once for every scene object in a
// list variable, with that object as the invoker.
#pragma once

#include "framework/core/actions.h"
#include "framework/core/conditions.h"
#include "framework/core/iaction.h"
#include "framework/variables/variable_helpers.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Variables {

class ActionListVariableLoop : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionListVariableLoop, Orvane::Core::IAction)
public:
    using IAction::Execute;
    // The Variable sources take the Actions or Conditions on the scene object the variable holds.
    enum class Source : int { Actions = 0, Conditions = 1, VariableWithActions = 2, VariableWithConditions = 3 };

    HelperListVariable listVariables;
    Source source = Source::Actions;
    engine::Ref<Orvane::Core::Actions> actions;
    engine::Ref<Orvane::Core::Conditions> conditions;
    VariableProperty variable;
    bool executionComplete = false;
    bool forceStop = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("listVariables", listVariables);
        v("source", source);
        v("actions", actions);
        v("conditions", conditions);
        v("variable", variable);
    }

    // The count is read again before every element, so elements added or removed by a run are
    // taken into account. Ends by yielding 0 (also without a list, so the run goes on).
    engine::Routine Execute(engine::GameObject* target, const Orvane::Core::ActionArray& list, int index) override;
    void Stop() override;
    void OnCompleteActions() { executionComplete = true; }
};

}  // namespace Orvane::Variables
