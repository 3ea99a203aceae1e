// One branch of a Conditions: a list of conditions and the actions that run when they hold.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "framework/core/actions.h"
#include "framework/core/iconditions_list.h"

namespace Orvane::Core {

class Clause : public engine::Behaviour {
    ENGINE_OBJECT(Clause, engine::Behaviour)
public:
    std::string description = "Clause";
    // Unset counts as an empty list, which holds.
    engine::Ref<IConditionsList> conditionsList;
    engine::Ref<Orvane::Core::Actions> actions;
    bool isExpanded = false;  // authoring-tool state only
    engine::Event<> onCheckConditions;
    engine::Event<> onExecuteActions;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("description", description);
        v("conditionsList", conditionsList);
        v("actions", actions);
        v("isExpanded", isExpanded);
        v("onCheckConditions", onCheckConditions);
        v("onExecuteActions", onExecuteActions);
    }

    // Reports the test, then tests the list.
    virtual bool CheckConditions(engine::GameObject* target, const Parameters& parameters);
    // Starts the actions through Actions::Execute (its running and blocking rules apply);
    // nothing, not even the event, without actions.
    virtual void ExecuteActions(engine::GameObject* target, const Parameters& parameters);
};

}  // namespace Orvane::Core
