// Testing a clause and starting its actions.
#include "framework/core/clause.h"

namespace Orvane::Core {

// Tests a clause and starts its actions as two separate calls: ExecuteActions does not test again,
// so the caller must first act on the answer of CheckConditions.
ENGINE_DEFINE_TYPE(Clause, "Orvane.Core.Clause") {}

bool Clause::CheckConditions(engine::GameObject* target, const Parameters& parameters) {
    onCheckConditions.Invoke();
    IConditionsList* list = conditionsList.Get();
    return !list || list->Check(target, parameters);
}

void Clause::ExecuteActions(engine::GameObject* target, const Parameters& parameters) {
    Orvane::Core::Actions* run = actions.Get();
    if (!run) return;
    onExecuteActions.Invoke();
    run->Execute(target, parameters);
}

}  // namespace Orvane::Core
