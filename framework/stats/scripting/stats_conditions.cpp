// The stats conditions.
#include "framework/stats/scripting/stats_conditions.h"

#include "engine/core/debug.h"
#include "engine/core/math/mathf.h"
#include "framework/stats/scripting/stats_actions.h"

namespace Orvane::Stats {

// Answers yes-or-no questions about a Stats component found from the invoker at the time of each
// call. The stat, attribute and status effect tests get it through RequiredStats, which logs an
// error when there is none, and then fail; the formula test looks it up silently. Nothing is
// cached between calls, so each Check sees current values.
ENGINE_DEFINE_TYPE(ConditionStat, "Orvane.Stats.ConditionStat") {}
ENGINE_DEFINE_TYPE(ConditionAttr, "Orvane.Stats.ConditionAttr") {}
ENGINE_DEFINE_TYPE(ConditionFormula, "Orvane.Stats.ConditionFormula") {}
ENGINE_DEFINE_TYPE(ConditionStatusEffect, "Orvane.Stats.ConditionStatusEffect") {}

using engine::Debug;

namespace {

// A template because ConditionStat and ConditionFormula each declare their own Comparison with the
// same names. Equal and Different use an approximate test, the others an exact one; a value
// outside the enum gives false.
template <class C> bool Compare(C compare, float x, float v) {
    switch (compare) {
        case C::Greater: return x > v;
        case C::Less: return x < v;
        case C::Equal: return engine::Mathf::Approximately(x, v);
        case C::Different: return !engine::Mathf::Approximately(x, v);
        case C::GreaterOrEqual: return x >= v;
        case C::LessOrEqual: return x <= v;
    }
    return false;
}

}  // namespace

bool ConditionStat::Check(engine::GameObject* invoker) {
    Stats* stats = RequiredStats(target, invoker, "Condition Stat: ", this);
    if (!stats || !stat) return false;
    return Compare(compare, stats->GetStat(stat->stat.uniqueName), value.GetValue(invoker));
}

bool ConditionAttr::Check(engine::GameObject* invoker) {
    Stats* stats = RequiredStats(target, invoker, "Condition Attribute: ", this);
    if (!stats || !attribute) return false;
    const std::string& name = attribute->attribute.uniqueName;
    // Both bounds are inclusive: with percent at 0.5, an attribute at exactly half passes either
    // percent case.
    switch (compare) {
        case Comparison::ValueIsGreaterOrEqual: return stats->GetAttrValue(name) >= value.GetValue(invoker);
        case Comparison::ValueIsLessOrEqual: return stats->GetAttrValue(name) <= value.GetValue(invoker);
        case Comparison::PercentIsGreaterOrEqual: return stats->GetAttrValuePercent(name) >= percent;
        case Comparison::PercentIsLessOrEqual: return stats->GetAttrValuePercent(name) <= percent;
    }
    return false;
}

bool ConditionFormula::Check(engine::GameObject* invoker) {
    const FormulaAsset* asset = formula.Get();
    if (!asset) return false;
    // Inactive children count here too, and a missing Stats is passed on as null without an error.
    Stats* targetStats = StatsOn(target.GetGameObject(invoker), true);
    Stats* otherStats = StatsOn(other.GetGameObject(invoker), true);
    return Compare(compare, asset->formula.Calculate(0, targetStats, otherStats), value.GetValue(invoker));
}

bool ConditionStatusEffect::Check(engine::GameObject* invoker) {
    Stats* stats = RequiredStats(target, invoker, "Condition Status Effect: ", this);
    if (!stats) return false;
    const bool has = stats->HasStatusEffect(statusEffect.Get(), minAmount);
    // A missing Stats has already returned false, so DoesNotHave passes only for a target that has
    // the component.
    return condition == Operation::HasStatusEffect ? has : !has;
}

}  // namespace Orvane::Stats
