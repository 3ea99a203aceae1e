// Actions on list variables: adding, removing and clearing elements, moving or reading the
// iterator, and picking the element nearest to (or farthest from) a point.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"
#include "framework/variables/variable_helpers.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Variables {

// Pushes the item's scene object at the selected position (the index is clamped into the list).
class ActionListVariableAdd : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionListVariableAdd, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    HelperGetListVariable listVariables;
    Orvane::Core::TargetGameObject item;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("listVariables", listVariables);
        v("item", item);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// Removes the selected element; a position outside the list removes nothing.
class ActionListVariableRemove : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionListVariableRemove, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    HelperGetListVariable listVariables;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("listVariables", listVariables);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// From the last element to the first, each removal raising its list events.
class ActionListVariableClear : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionListVariableClear, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    // ClearEmpty removes missing elements, empty values and destroyed scene objects; an
    // unknown code from data removes nothing.
    enum class ClearType : int { ClearAll = 0, ClearEmpty = 1 };

    ClearType clear = ClearType::ClearAll;
    HelperListVariable listVariables;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("clear", clear);
        v("listVariables", listVariables);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionListVariableIterator : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionListVariableIterator, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Operation : int { VariableToIterator = 0, IteratorToVariable = 1 };

    Operation operation = Operation::VariableToIterator;
    HelperListVariable listVariables;
    VariableProperty variable;
    NumberProperty pointer{0.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("operation", operation);
        v("listVariables", listVariables);
        v("variable", variable);
        v("pointer", pointer);
    }

    // VariableToIterator moves the iterator to the pointer's floor, clamped into the list;
    // IteratorToVariable writes the iterator as a Number.
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionListVariableSelect : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionListVariableSelect, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Select : int { Nearest = 0, Farthest = 1 };

    HelperListVariable fromListVariables;
    Select select = Select::Nearest;
    Orvane::Core::TargetGameObject to{Orvane::Core::TargetGameObject::Target::Invoker};
    VariableProperty assignToVariable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("fromListVariables", fromListVariables);
        v("select", select);
        v("to", to);
        v("assignToVariable", assignToVariable);
    }

    // Among the elements that hold scene objects, the strictly nearest (or farthest; the first
    // of equal ones) to `to` is written into assignToVariable, read for no invoker. Nothing is
    // written when none qualifies or `to` resolves to nothing.
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Variables
