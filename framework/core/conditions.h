// Branching in authored logic: the first clause whose conditions hold runs its actions; when
// none holds, the default actions run.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "framework/core/actions.h"
#include "framework/core/clause.h"

namespace Orvane::Core {

class Conditions : public engine::Behaviour {
    ENGINE_OBJECT(Conditions, engine::Behaviour)
public:
    // An entry that is none or destroyed is skipped.
    std::vector<engine::Ref<Clause>> clauses;
    engine::Ref<Orvane::Core::Actions> defaultActions;
    engine::Event<> onInteract;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("clauses", clauses);
        v("defaultActions", defaultActions);
        v("onInteract", onInteract);
    }

    // With no target and no parameters.
    virtual void Interact();
    // Reports the interaction, then runs the first clause that holds (later ones are not
    // tested); the default actions, given no parameters, when none holds.
    virtual void Interact(engine::GameObject* target, const Parameters& parameters);
    // For callers that wait for the outcome: runs the chosen list straight on the routine host
    // and ends when that run ends. No events, no running or blocking rules.
    virtual engine::Routine InteractCoroutine(engine::GameObject* target);

private:
    // The list's run started on the routine host; an empty handle when it cannot start.
    static engine::Coroutine StartList(Orvane::Core::Actions* actions, engine::GameObject* target);
};

}  // namespace Orvane::Core
