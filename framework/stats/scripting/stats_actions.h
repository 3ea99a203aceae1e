// Scripted steps on stats: changing stats, attributes, modifiers and status effects, copying
// values into variables, and debug lines. All are instant and go through the Stats component
// with its callbacks informed.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/stats/stats.h"
#include "framework/variables/properties.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Stats {

// The first Stats on the object or its active children (inactive ones too when asked).
Stats* StatsOn(engine::GameObject* object, bool includeInactive = false);
// The Stats of a target that must be there; none after the error "<prefix>No target defined" or
// "<prefix>Could not get Stats component in target" (with the resolved object as context).
Stats* RequiredStats(const Orvane::Core::TargetGameObject& target, engine::GameObject* invoker, const char* prefix,
                     const engine::Object* context);

// Holds the settings of one change to a stat, which the InstantExecute override carries out. The
// defaults describe adding 1 to a stat of the player: operation is Add, valueType is Value and
// amount starts at 1. The stat reference starts empty, so it has to be assigned before the action
// names anything.
class ActionChangeStat : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionChangeStat, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    // The numbers belong to this class alone: Add is 1 here but 0 in ActionStatModifier, so a raw
    // number can't be carried from one action to another.
    enum class Operation { Set = 0, Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };
    enum class ValueType { Value = 0, Formula = 1 };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    // A second object beside the target, since a formula is calculated with two Stats components;
    // ConditionFormula pairs its target and other in the same way.
    Orvane::Core::TargetGameObject opponent{Orvane::Core::TargetGameObject::Target::Invoker};
    engine::Ref<StatAsset> stat;
    Operation operation = Operation::Add;
    ValueType valueType = ValueType::Value;
    // Both amount and formula are stored and reflected whatever valueType says, so switching
    // between Value and Formula loses neither setting.
    Orvane::Variables::NumberProperty amount{1.0f};
    engine::Ref<FormulaAsset> formula;

    // One template serves whichever visitor is passed, with the base class's fields going first.
    // The string is the key the visitor sees, so renaming a member leaves its key alone, and a
    // field left out of this list is not visited here.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("opponent", opponent);
        v("stat", stat);
        v("operation", operation);
        v("valueType", valueType);
        v("amount", amount);
        v("formula", formula);
    }

    // Declaring this signature alone would hide any other InstantExecute inherited from IAction;
    // the using declaration above keeps those callable on this type.
    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

// Mirrors ActionChangeStat field for field, with an AttrAsset in place of the StatAsset. The two
// share no code in this header, so a new operation or field has to be added to both if they are to
// stay alike. An attribute's definition also carries a range, from its minValue up to the current
// value of a stat.
class ActionChangeAttribute : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionChangeAttribute, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    // A distinct type from ActionChangeStat::Operation despite equal names and numbers, so the two
    // don't mix without a cast.
    enum class Operation { Set = 0, Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };
    enum class ValueType { Value = 0, Formula = 1 };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    Orvane::Core::TargetGameObject opponent{Orvane::Core::TargetGameObject::Target::Invoker};
    engine::Ref<AttrAsset> attribute;
    Operation operation = Operation::Add;
    ValueType valueType = ValueType::Value;
    Orvane::Variables::NumberProperty amount{1.0f};
    engine::Ref<FormulaAsset> formula;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("opponent", opponent);
        v("attribute", attribute);
        v("operation", operation);
        v("valueType", valueType);
        v("amount", amount);
        v("formula", formula);
    }

    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

// Unlike the two change actions, this one aims at the invoker by default, not at the player.
class ActionStatModifier : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionStatModifier, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Operation { Add = 0, Remove = 1 };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Invoker};
    Operation operation = Operation::Add;
    // Held by value, so an adding action and a removing one each carry their own copy, and editing
    // one leaves the other as it was. A fresh modifier names no stat, has type Contant and value
    // 0.
    StatModifier statModifier;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("operation", operation);
        v("statModifier", statModifier);
    }

    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionStatusEffect : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionStatusEffect, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    // The last three follow the order of StatusEffect::Type shifted by 3: Positive is 0 there and
    // RemovePositives is 3 here, Other is 2 and RemoveOthers is 5. A direct cast between the two
    // enums would therefore pick the wrong case.
    enum class Operation {
        Add = 0,
        Remove = 1,
        RemoveAll = 2,
        RemovePositives = 3,
        RemoveNegatives = 4,
        RemoveOthers = 5
    };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Invoker};
    Operation operation = Operation::Add;
    engine::Ref<StatusEffectAsset> statusEffect;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("operation", operation);
        v("statusEffect", statusEffect);
    }

    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

// Copies in one direction, from the stat to the variable, when the action runs. The class declares
// no subscription, so a later change of the stat needs another run to reach the variable.
class ActionSyncStatVariable : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionSyncStatVariable, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    engine::Ref<StatAsset> stat;
    Orvane::Variables::VariableProperty variable{Orvane::Variables::VariableProperty::GetVarType::GlobalVariable};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("stat", stat);
        v("variable", variable);
    }

    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

// The attribute twin of ActionSyncStatVariable; only the asset type and its key differ, so a
// change to one usually belongs in the other.
class ActionSyncAttrVariable : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionSyncAttrVariable, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    engine::Ref<AttrAsset> attribute;
    Orvane::Variables::VariableProperty variable{Orvane::Variables::VariableProperty::GetVarType::GlobalVariable};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("attribute", attribute);
        v("variable", variable);
    }

    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionDebugStat : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionDebugStat, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Invoker};
    engine::Ref<StatAsset> stat;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("stat", stat);
    }

    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionDebugAttribute : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionDebugAttribute, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Invoker};
    engine::Ref<AttrAsset> attribute;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("attribute", attribute);
    }

    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

// Has two objects because a formula is calculated with two Stats components. The target defaults
// to the player, as in ConditionFormula, and the origin to the invoker.
class ActionDebugFormula : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionDebugFormula, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<FormulaAsset> formula;
    // Starts at 1, whereas ConditionFormula passes a fixed 0 as the first argument of Calculate.
    float initialValue = 1;
    Orvane::Core::TargetGameObject origin{Orvane::Core::TargetGameObject::Target::Invoker};
    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("formula", formula);
        v("initialValue", initialValue);
        v("origin", origin);
        v("target", target);
    }

    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Stats
