// The list actions.
#include "framework/catalogue/scripting/list_actions.h"

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "framework/variables/list_variables.h"

namespace Orvane::Variables {

// Runs scripted edits and queries on list variables. Each InstantExecute resolves its list from
// the target when it runs, finishes its work inside that call and returns true, so an unresolved
// list or object turns the action into a no-op. No action keeps state between runs; what lasts is
// in the ListVariables (elements and iterator) or in the variable written.
ENGINE_DEFINE_TYPE(ActionListVariableAdd, "Orvane.Variables.ActionListVariableAdd") {}
ENGINE_DEFINE_TYPE(ActionListVariableRemove, "Orvane.Variables.ActionListVariableRemove") {}
ENGINE_DEFINE_TYPE(ActionListVariableClear, "Orvane.Variables.ActionListVariableClear") {}
ENGINE_DEFINE_TYPE(ActionListVariableIterator, "Orvane.Variables.ActionListVariableIterator") {}
ENGINE_DEFINE_TYPE(ActionListVariableSelect, "Orvane.Variables.ActionListVariableSelect") {}

bool ActionListVariableAdd::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    ListVariables* list = listVariables.GetListVariables(target);
    engine::GameObject* object = item.GetGameObject(target);
    if (list && engine::IsAlive(object)) list->Push(engine::Value(object), listVariables.select, listVariables.index);
    return true;
}

bool ActionListVariableRemove::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    ListVariables* list = listVariables.GetListVariables(target);
    // The count is tested first, so an empty list is never asked to apply a selection.
    if (list && list->count() > 0) list->Remove(listVariables.select, listVariables.index);
    return true;
}

bool ActionListVariableClear::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    ListVariables* list = listVariables.GetListVariables(target);
    // Unknown codes must leave here: the removal test in the loop treats whatever is not ClearAll
    // as ClearEmpty.
    if (!list || (clear != ClearType::ClearAll && clear != ClearType::ClearEmpty)) return true;
    engine::Ref<ListVariables> alive(list);
    // Descending order keeps the unvisited indices valid. With [a, empty, empty], removing 2 and
    // then 1 leaves a at 0; an ascending walk would skip the second empty once it had moved down
    // to 1.
    for (int i = list->count() - 1; i >= 0; --i) {
        // A listener of a removal may change the list (or destroy it): look again each time.
        if (!alive) break;
        // If a listener cuts the list from 5 elements to 2 while i is 3, indices 3 and 2 are
        // skipped and the walk resumes at 1.
        if (i >= list->count()) continue;
        const Variable* element = list->Get(i);
        // The null test has to precede element->Get(), since a missing element counts as empty.
        const bool remove = clear == ClearType::ClearAll || !element || element->Get().IsNone();
        if (remove) list->Remove(i);
    }
    return true;
}

bool ActionListVariableIterator::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    ListVariables* list = listVariables.GetListVariables(target);
    if (!list) return true;
    switch (operation) {
        // FloorToInt saturates, so a NaN or huge pointer from data cannot overflow the cast.
        case Operation::VariableToIterator:
            list->SetInterator(engine::Mathf::FloorToInt(pointer.GetValue(target)));
            break;
        case Operation::IteratorToVariable:
            variable.Set(engine::Value(static_cast<float>(list->iterator())), target);
            break;
    }
    return true;
}

bool ActionListVariableSelect::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    ListVariables* list = fromListVariables.GetListVariables(target);
    engine::Transform* reference = to.GetTransform(target);
    if (!list || !reference) return true;
    // An unknown code would otherwise be compared as Farthest below.
    if (select != Select::Nearest && select != Select::Farthest) return true;
    const engine::Vector3 origin = reference->position();
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < list->count(); ++i) {
        const Variable* element = list->Get(i);
        if (!element) continue;
        // The cast gives null for any other kind of object, so the liveness test must come before
        // transform() is used.
        auto* object = dynamic_cast<engine::GameObject*>(element->Get().GetObject());
        if (!engine::IsAlive(object)) continue;
        const float distance = engine::Vector3::Distance(origin, object->transform()->position());
        const bool better = select == Select::Nearest ? distance < bestDistance : distance > bestDistance;
        // The first candidate enters through !best, so the initial bestDistance of 0 is never
        // compared to any effect. Distances 4, 2, 2 with Nearest pick the second element.
        if (!best || better) {
            best = object;
            bestDistance = distance;
        }
    }
    if (best) assignToVariable.Set(engine::Value(best), nullptr);
    return true;
}

}  // namespace Orvane::Variables
