// Choosing and running a clause.
#include "framework/core/conditions.h"

#include "framework/core/coroutines_manager.h"

namespace Orvane::Core {

// Walks the clauses in order and runs the first that holds, in two forms. Interact hands the work
// to Actions::Execute, while InteractCoroutine yields on the run started by StartList, so its
// caller can wait for the end. Both reach the default actions only after the loop has found no
// clause that holds.
ENGINE_DEFINE_TYPE(Conditions, "Orvane.Core.Conditions") {
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    type.Method("Interact", static_cast<void (Conditions::*)()>(&Conditions::Interact));
}

void Conditions::Interact() { Interact(nullptr, Parameters()); }

void Conditions::Interact(engine::GameObject* target, const Parameters& parameters) {
    onInteract.Invoke();
    // By index: a clause's actions may change the array.
    for (size_t i = 0; i < clauses.size(); ++i) {
        Clause* clause = clauses[i].Get();
        if (!clause) continue;
        if (clause->CheckConditions(target, parameters)) {
            clause->ExecuteActions(target, parameters);
            // A clause that holds ends the search even if it has no actions, so the defaults do
            // not step in for it.
            return;
        }
    }
    if (Orvane::Core::Actions* fallback = defaultActions.Get()) fallback->Execute(target, Parameters());
}

engine::Coroutine Conditions::StartList(Orvane::Core::Actions* actions, engine::GameObject* target) {
    IActionsList* list = actions ? actions->EnsureList() : nullptr;
    CoroutinesManager* host = CoroutinesManager::Instance();
    if (!list || !host) return engine::Coroutine();
    return host->StartCoroutine(list->ExecuteCoroutine(target, nullptr, Parameters()));
}

engine::Routine Conditions::InteractCoroutine(engine::GameObject* target) {
    // Held weakly: the routine may resume after the invoker is gone.
    engine::Ref<engine::GameObject> invoker(target);
    const Parameters none;
    for (size_t i = 0; i < clauses.size(); ++i) {
        Clause* clause = clauses[i].Get();
        if (!clause) continue;
        if (!clause->CheckConditions(invoker.Get(), none)) continue;
        if (Orvane::Core::Actions* actions = clause->actions.Get()) co_yield StartList(actions, invoker.Get());
        // Outside the test for actions on purpose of order: a clause that holds without actions
        // also ends here, before the defaults.
        co_return;
    }
    if (Orvane::Core::Actions* fallback = defaultActions.Get()) co_yield StartList(fallback, invoker.Get());
}

}  // namespace Orvane::Core
