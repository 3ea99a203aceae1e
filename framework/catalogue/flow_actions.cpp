// Flow-control actions.
#include "framework/catalogue/flow_actions.h"

#include <limits>

#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "framework/catalogue/target_game_object.h"

namespace Orvane::Core {

// Steps for an action list that steer its flow or drive other lists and Conditions. Quick work is
// done in InstantExecute, which returns true; work that can last is a coroutine, which holds the
// list on a WaitUntil or a nested routine and, except for the restart, finishes by yielding 0.
// Stop only sets forceStop, so it takes effect when a pending wait next runs its test. The actions
// aimed at another object look it up on every run, from a direct reference or from a variable read
// for the invoker.
ENGINE_DEFINE_TYPE(ActionWait, "Orvane.Core.ActionWait") {}
ENGINE_DEFINE_TYPE(ActionRestartActions, "Orvane.Core.ActionRestartActions") {}
ENGINE_DEFINE_TYPE(ActionComment, "Orvane.Core.ActionComment") {}
ENGINE_DEFINE_TYPE(ActionCancelActions, "Orvane.Core.ActionCancelActions") {}
ENGINE_DEFINE_TYPE(ActionActions, "Orvane.Core.ActionActions") {
    type.Method("OnCompleteActions", &ActionActions::OnCompleteActions);
}
ENGINE_DEFINE_TYPE(ActionConditions, "Orvane.Core.ActionConditions") {}

// ---- ActionWait ---------------------------------------------------------------------------

engine::Routine ActionWait::Execute(engine::GameObject*, const ActionArray&, int) {
    // Stop leaves the flag set, so without this reset a wait stopped once would end at once on
    // every later run.
    forceStop = false;
    // Fixed when the wait begins: at time 10 with waitTime 2.5 it is 12.5, and later changes to
    // waitTime do not move it. With waitTime 0 the test below is still false at the starting time,
    // so even then the clock has to advance.
    const double stopTime = engine::Time::timeAsDouble() + waitTime;
    // "Past the stop time" with the scheduler's tolerance, so that binary rounding of the
    // summed frame times does not decide which frame ends the wait.
    co_yield engine::WaitUntil{[this, stopTime] {
        return engine::Time::timeAsDouble() > stopTime + engine::Scheduler::TIME_EPSILON || forceStop;
    }};
    co_yield 0;
}

// ---- ActionRestartActions -----------------------------------------------------------------

engine::Routine ActionRestartActions::Execute(engine::GameObject*, const ActionArray&, int) {
    co_yield std::numeric_limits<int>::min();
}

// ---- ActionComment ------------------------------------------------------------------------

bool ActionComment::InstantExecute(engine::GameObject*, const ActionArray&, int) { return true; }

// ---- ActionCancelActions ------------------------------------------------------------------

Actions* ActionCancelActions::ResolveActions(engine::GameObject* target) const {
    if (source == Source::Actions) return actions.Get();
    return Orvane::Variables::ActionsInVariable(variable, target, Orvane::Variables::ActionsLookup::SelfOrChildren);
}

bool ActionCancelActions::InstantExecute(engine::GameObject* target, const ActionArray&, int) {
    Actions* found = ResolveActions(target);
    // No target, or a target without a list, leaves nothing to cancel. That still counts as done,
    // so this list carries on.
    if (found && found->actionsList) {
        if (stopImmidiately) found->Stop();
        else found->actionsList->Cancel();
    }
    return true;
}

// ---- ActionActions ------------------------------------------------------------------------

Actions* ActionActions::ResolveActions(engine::GameObject* target) const {
    if (source == Source::Actions) return actions.Get();
    return Orvane::Variables::ActionsInVariable(variable, target, Orvane::Variables::ActionsLookup::Self);
}

engine::Routine ActionActions::Execute(engine::GameObject* target, const ActionArray&, int) {
    // The coroutine can live across many frames, so it keeps a Ref, which the wait can test again,
    // and not the raw pointer.
    engine::Ref<Actions> found(ResolveActions(target));
    if (Actions* a = found.Get()) {
        // Both flags are cleared before the start. A list that finishes inside Execute calls
        // OnCompleteActions during that call, and a later reset would erase the completion and
        // leave the wait hanging.
        actionsComplete = false;
        forceStop = false;
        // Straight to the list: no running test, no blocking rule, no events of the Actions.
        IActionsList* list = a->EnsureList();
        bool started =
            list &&
            list->Execute(
                target, [self = engine::ObjectPtr<ActionActions>(this)] { self->OnCompleteActions(); }, Parameters());
        // A refused start (nested too deeply) never finishes: waiting for it would hang this list.
        if (waitToFinish && started) {
            co_yield engine::WaitUntil{[this, found] {
                Actions* waited = found.Get();
                // A target destroyed during the wait can no longer report completion, so its
                // absence ends the wait.
                if (!waited) return true;
                // A stop is passed on to the other list only from here; without waitToFinish that
                // list is left to run by itself.
                if (forceStop) {
                    if (IActionsList* list = waited->actionsList.Get()) list->Stop();
                    return true;
                }
                return actionsComplete;
            }};
        }
    }
    co_yield 0;
}

// ---- ActionConditions ---------------------------------------------------------------------

Conditions* ActionConditions::ResolveConditions(engine::GameObject* target) const {
    if (source == Source::Conditions) return conditions.Get();
    engine::GameObject* holder = detail::ObjectInValue(variable.Get(target));
    return holder ? holder->GetComponent<Conditions>() : nullptr;
}

bool ActionConditions::InstantExecute(engine::GameObject* target, const ActionArray&, int) {
    // Declines before touching the Conditions, leaving the interaction to Execute; doing it here
    // too would run it twice.
    if (waitToFinish) return false;
    if (Conditions* found = ResolveConditions(target)) found->Interact(target, Parameters());
    return true;
}

engine::Routine ActionConditions::Execute(engine::GameObject* target, const ActionArray&, int) {
    if (Conditions* found = ResolveConditions(target)) co_yield found->InteractCoroutine(target);
    co_yield 0;
}

}  // namespace Orvane::Core
