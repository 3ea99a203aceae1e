// The stats actions.
#include "framework/stats/scripting/stats_actions.h"

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/math/mathf.h"

namespace Orvane::Stats {

// Runs the actions that change, copy and log the stats and attributes of a game object. An action
// resolves its target from the invoker, finds the Stats component there and leaves the actual work
// to it. The two change actions share Amount, which works out the number, and Change, which
// applies it; the modifier, status effect and sync actions share RequiredStats, which reports a
// missing target. InstantExecute returns true on all its paths, even when something is missing and
// the work is skipped. Errors thrown by a formula are not caught here and leave the action.
ENGINE_DEFINE_TYPE(ActionChangeStat, "Orvane.Stats.ActionChangeStat") {}
ENGINE_DEFINE_TYPE(ActionChangeAttribute, "Orvane.Stats.ActionChangeAttribute") {}
ENGINE_DEFINE_TYPE(ActionStatModifier, "Orvane.Stats.ActionStatModifier") {}
ENGINE_DEFINE_TYPE(ActionStatusEffect, "Orvane.Stats.ActionStatusEffect") {}
ENGINE_DEFINE_TYPE(ActionSyncStatVariable, "Orvane.Stats.ActionSyncStatVariable") {}
ENGINE_DEFINE_TYPE(ActionSyncAttrVariable, "Orvane.Stats.ActionSyncAttrVariable") {}
ENGINE_DEFINE_TYPE(ActionDebugStat, "Orvane.Stats.ActionDebugStat") {}
ENGINE_DEFINE_TYPE(ActionDebugAttribute, "Orvane.Stats.ActionDebugAttribute") {}
ENGINE_DEFINE_TYPE(ActionDebugFormula, "Orvane.Stats.ActionDebugFormula") {}

using engine::Debug;

// Accepts a missing object, so callers can pass on what a target resolved to and test just the
// result. The component may also sit on a child of the object.
Stats* StatsOn(engine::GameObject* object, bool includeInactive) {
    return object ? object->GetComponentInChildren<Stats>(includeInactive) : nullptr;
}

namespace {

// The amount of a change: the constant or variable, or the formula seen from the target
// against the opponent.
template <class A> bool Amount(const A& action, engine::GameObject* invoker, Stats* stats, float& amount) {
    // The result is false in one case, a formula amount with no formula assigned, and the caller
    // then changes nothing. A constant or variable is read as it stands, without a calculation.
    if (action.valueType == A::ValueType::Value) {
        amount = action.amount.GetValue(invoker);
        return true;
    }
    const FormulaAsset* formula = action.formula.Get();
    if (!formula) return false;
    // The base value is 0, so 'this[value]' stands for 0 in these formulas. The opponent may be
    // missing: clauses that read the other side's stats or attributes then count as 0.
    amount = formula->formula.Calculate(0, stats, StatsOn(action.opponent.GetGameObject(invoker)));
    return true;
}

// Set, add, subtract, multiply or divide through the component's three operations. A division
// by (about) zero changes nothing: no infinity reaches the value.
template <class A, class Set, class Add, class Multiply>
void Change(const A& action, const std::string& name, const char* prefix, float amount, Set set, Add add,
            Multiply multiply) {
    switch (action.operation) {
        case A::Operation::Set: set(amount); break;
        case A::Operation::Add: add(amount); break;
        // There is no separate subtract operation on the component: taking 5 away is adding -5.
        case A::Operation::Subtract: add(-amount); break;
        case A::Operation::Multiply: multiply(amount); break;
        case A::Operation::Divide:
            // Tests for nearly zero, not just zero, since the reciprocal of a tiny amount would be
            // a huge factor. The warning carries the action as its context.
            if (engine::Mathf::Approximately(amount, 0.0f)) {
                Debug::LogWarning(std::string(prefix) + "a division by 0 leaves " + name + " unchanged", &action);
                break;
            }
            // Division goes through the multiply operation: an amount of 4 becomes the factor
            // 0.25.
            multiply(1.0f / amount);
            break;
    }
}

}  // namespace

// Without an asset, a Stats component or an assigned formula it ends quietly, with no log entry,
// unlike the actions that use RequiredStats.
bool ActionChangeStat::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    const StatAsset* asset = stat.Get();
    if (!asset) return true;
    Stats* stats = StatsOn(target.GetGameObject(invoker));
    if (!stats) return true;
    float value = 0;
    if (!Amount(*this, invoker, stats, value)) return true;
    const std::string& name = asset->stat.uniqueName;
    // The callbacks capture locals by reference, which holds because Change calls them before it
    // returns and doesn't keep them.
    Change(
        *this, name, "Action Change Stat: ", value, [&](float v) { stats->SetStatBase(name, v, true); },
        [&](float v) { stats->AddStatBase(name, v, true); }, [&](float v) { stats->MultiplyStatBase(name, v, true); });
    return true;
}

// Takes the same steps as ActionChangeStat, but works on the attribute's value, where that one
// works on the stat's base.
bool ActionChangeAttribute::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    const AttrAsset* asset = attribute.Get();
    if (!asset) return true;
    Stats* stats = StatsOn(target.GetGameObject(invoker));
    if (!stats) return true;
    float value = 0;
    if (!Amount(*this, invoker, stats, value)) return true;
    const std::string& name = asset->attribute.uniqueName;
    Change(
        *this, name, "Action Change Attribute: ", value, [&](float v) { stats->SetAttrValue(name, v, true); },
        [&](float v) { stats->AddAttrValue(name, v, true); },
        [&](float v) { stats->MultiplyAttrValue(name, v, true); });
    return true;
}

// The Stats of a required target, or none after the error naming what is missing.
Stats* RequiredStats(const Orvane::Core::TargetGameObject& target, engine::GameObject* invoker, const char* prefix,
                     const engine::Object* context) {
    // The two errors differ in their context: with no target the message points at the action that
    // lacks it, with no component at the object that was searched. Callers just stop on nullptr
    // and don't log again.
    engine::GameObject* object = target.GetGameObject(invoker);
    if (!object) {
        Debug::LogError(std::string(prefix) + "No target defined", context);
        return nullptr;
    }
    Stats* stats = StatsOn(object);
    if (!stats) Debug::LogError(std::string(prefix) + "Could not get Stats component in target", object);
    return stats;
}

bool ActionStatModifier::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    Stats* stats = RequiredStats(target, invoker, "Action Stats Modifier: ", this);
    if (!stats) return true;
    // Two-way choice: whatever is not Add removes the modifier.
    if (operation == Operation::Add) stats->AddStatModifier(statModifier, true);
    else stats->RemoveStatModifier(statModifier, true);
    return true;
}

bool ActionStatusEffect::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    Stats* stats = RequiredStats(target, invoker, "Action Status Effect: ", this);
    if (!stats) return true;
    using Type = StatusEffect::Type;
    // Add and Remove work on the one assigned status effect; the other operations ignore that
    // field and remove by type.
    switch (operation) {
        case Operation::Add: stats->AddStatusEffect(statusEffect.Get(), true); break;
        case Operation::Remove: stats->RemoveStatusEffect(statusEffect.Get(), true); break;
        case Operation::RemoveAll:
            // Clears one type after another, so a type added to StatusEffect later needs a line
            // here as well.
            stats->RemoveStatusEffect(Type::Positive, true);
            stats->RemoveStatusEffect(Type::Negative, true);
            stats->RemoveStatusEffect(Type::Other, true);
            break;
        case Operation::RemovePositives: stats->RemoveStatusEffect(Type::Positive, true); break;
        case Operation::RemoveNegatives: stats->RemoveStatusEffect(Type::Negative, true); break;
        case Operation::RemoveOthers: stats->RemoveStatusEffect(Type::Other, true); break;
    }
    return true;
}

bool ActionSyncStatVariable::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    Stats* stats = RequiredStats(target, invoker, "Action Stat Sync: ", this);
    if (!stats) return true;
    if (!stat) {
        Debug::LogWarning("Action Stat Sync: No stat defined", this);
        return true;
    }
    // Copies the value of this moment. The variable doesn't follow later changes of the stat; the
    // action has to run again for that.
    variable.Set(engine::Value(stats->GetStat(stat->stat.uniqueName)), invoker);
    return true;
}

bool ActionSyncAttrVariable::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    Stats* stats = RequiredStats(target, invoker, "Action Attr Sync: ", this);
    if (!stats) return true;
    if (!attribute) {
        Debug::LogWarning("Action Attr Sync: No attribute defined", this);
        return true;
    }
    // Writes the attribute's current value, not its maximum, and like the stat version does so
    // once per run.
    variable.Set(engine::Value(stats->GetAttrValue(attribute->attribute.uniqueName)), invoker);
    return true;
}

// An unassigned stat is logged as an error, a target without Stats as a plain message, so this
// action doesn't use RequiredStats.
bool ActionDebugStat::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    if (!stat) {
        Debug::LogError("Stat is null", this);
        return true;
    }
    Stats* stats = StatsOn(target.GetGameObject(invoker));
    if (!stats) {
        Debug::Log("Debug Stat: No Stats found in target", this);
        return true;
    }
    const std::string& name = stat->stat.uniqueName;
    // The entry has the Stats component as its context, while the messages above point at the
    // action.
    Debug::Log(engine::Format("Stat {0}: {1}", name, stats->GetStat(name)), stats);
    return true;
}

bool ActionDebugAttribute::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    if (!attribute) {
        Debug::LogError("Attribute is null", this);
        return true;
    }
    Stats* stats = StatsOn(target.GetGameObject(invoker));
    if (!stats) {
        Debug::Log("Debug Attribute: No Stats found in target", this);
        return true;
    }
    const std::string& name = attribute->attribute.uniqueName;
    // Shows the current value and the maximum, for example 'Attribute health: 30/100'.
    Debug::Log(engine::Format("Attribute {0}: {1}/{2}", name, stats->GetAttrValue(name), stats->GetAttrMaxValue(name)),
               stats);
    return true;
}

bool ActionDebugFormula::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    const FormulaAsset* asset = formula.Get();
    if (!asset) return true;
    engine::GameObject* originObject = origin.GetGameObject(invoker);
    engine::GameObject* targetObject = target.GetGameObject(invoker);
    // GetComponent looks at the object itself and not at its children, unlike StatsOn, so a
    // component on a child counts as missing here. The calculation still runs without it.
    Stats* originStats = originObject ? originObject->GetComponent<Stats>() : nullptr;
    Stats* targetStats = targetObject ? targetObject->GetComponent<Stats>() : nullptr;
    // initialValue is what 'this[value]' stands for, which lets a formula be tried with a chosen
    // base.
    const float result = asset->formula.Calculate(initialValue, originStats, targetStats);
    Debug::Log(engine::Format("Formula {0}: {1}", asset->name, result), this);
    return true;
}

}  // namespace Orvane::Stats
