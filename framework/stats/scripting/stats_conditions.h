// Scripted tests on stats: a stat, an attribute (value or fraction), a formula against a number,
// and the stacks of a status effect.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/icondition.h"
#include "framework/stats/stats.h"
#include "framework/variables/properties.h"

namespace Orvane::Stats {

// Holds the settings of four independent tests, each with one Check that resolves its objects from
// the invoker it is given. The first three compare a number with a NumberProperty, itself read for
// that invoker, or with a fixed fraction; the last asks about an effect's stacks. A test whose
// asset or Stats can't be found mostly comes out false, whichever comparison is chosen.
class ConditionStat : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionStat, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    enum class Comparison { Greater = 0, Less = 1, Equal = 2, Different = 3, GreaterOrEqual = 4, LessOrEqual = 5 };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    engine::Ref<StatAsset> stat;
    Comparison compare = Comparison::Less;
    Orvane::Variables::NumberProperty value{1.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("stat", stat);
        v("compare", compare);
        v("value", value);
    }

    bool Check(engine::GameObject* invoker) override;
};

class ConditionAttr : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionAttr, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    // Picks both the quantity and the direction: the Value cases read value and ignore percent,
    // the Percent cases do the reverse. There is no strict or equality test here.
    enum class Comparison {
        ValueIsGreaterOrEqual = 0,
        ValueIsLessOrEqual = 1,
        PercentIsGreaterOrEqual = 2,
        PercentIsLessOrEqual = 3
    };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    engine::Ref<AttrAsset> attribute;
    Comparison compare = Comparison::ValueIsGreaterOrEqual;
    Orvane::Variables::NumberProperty value{1.0f};
    float percent = 0.5f;  // a fraction: 0.5 is half

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("attribute", attribute);
        v("compare", compare);
        v("value", value);
        v("percent", percent);
    }

    bool Check(engine::GameObject* invoker) override;
};

// Feeds the formula two Stats components, target first and other second, so swapping the two
// fields can change the result.
class ConditionFormula : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionFormula, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    enum class Comparison { Greater = 0, Less = 1, Equal = 2, Different = 3, GreaterOrEqual = 4, LessOrEqual = 5 };

    engine::Ref<FormulaAsset> formula;
    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    Orvane::Core::TargetGameObject other{Orvane::Core::TargetGameObject::Target::Invoker};
    // With the defaults the test passes when the formula gives less than 1; a result of exactly 1
    // fails.
    Comparison compare = Comparison::Less;
    Orvane::Variables::NumberProperty value{1.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("formula", formula);
        v("target", target);
        v("other", other);
        v("compare", compare);
        v("value", value);
    }

    bool Check(engine::GameObject* invoker) override;
};

// The two operations are opposites only while the target has a Stats component; without one, both
// fail.
class ConditionStatusEffect : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionStatusEffect, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    enum class Operation { HasStatusEffect = 0, DoesNotHave = 1 };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    Operation condition = Operation::HasStatusEffect;
    engine::Ref<StatusEffectAsset> statusEffect;
    // Handed to HasStatusEffect along with the effect. DoesNotHave negates that whole answer, so
    // it asks for "not this many" and not for "none at all".
    int minAmount = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("condition", condition);
        v("statusEffect", statusEffect);
        v("minAmount", minAmount);
    }

    bool Check(engine::GameObject* invoker) override;
};

}  // namespace Orvane::Stats
