// Conditions that compare a variable with a typed value, and conditions on list variables
// (their element count, whether they hold a scene object).
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/icondition.h"
#include "framework/variables/properties.h"
#include "framework/variables/variable_helpers.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Variables {

// Only the number condition uses `comparison`; the others test equality whatever it holds.
// An unknown comparison code does not hold.
class ConditionVariable : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionVariable, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    enum class Comparison : int {
        Equal = 0,
        EqualInteger = 1,
        Less = 2,
        LessOrEqual = 3,
        Greater = 4,
        GreaterOrEqual = 5
    };

    Comparison comparison = Comparison::Equal;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("comparison", comparison);
    }

    bool Check(engine::GameObject* target) override { return Compare(target); }
    virtual bool Compare(engine::GameObject* target) = 0;

protected:
    ConditionVariable() = default;
};

// Declares one typed comparison: a `variable` and a `compareTo` of the given property type.
#define ORVANE_CONDITION_VARIABLE(Name, CompareType)       \
    class Name : public ConditionVariable {                \
        ENGINE_OBJECT(Name, ConditionVariable)             \
    public:                                                \
        VariableProperty variable;                         \
        CompareType compareTo;                             \
        template <class V> void Reflect(V& v) {            \
            Super::Reflect(v);                             \
            v("variable", variable);                       \
            v("compareTo", compareTo);                     \
        }                                                  \
        bool Compare(engine::GameObject* target) override; \
    }

// The variable as a number (empty counts as 0) against compareTo: Equal is approximate,
// EqualInteger compares both rounded to the nearest integer (halves to even).
ORVANE_CONDITION_VARIABLE(ConditionVariableNumber, NumberProperty);
// The value types: a missing variable equals nothing; a value of another type is a conversion
// failure.
ORVANE_CONDITION_VARIABLE(ConditionVariableBool, BoolProperty);
ORVANE_CONDITION_VARIABLE(ConditionVariableString, StringProperty);
ORVANE_CONDITION_VARIABLE(ConditionVariableColor, ColorProperty);
ORVANE_CONDITION_VARIABLE(ConditionVariableVector2, Vector2Property);
ORVANE_CONDITION_VARIABLE(ConditionVariableVector3, Vector3Property);
// The same object or asset; both empty counts as equal.
ORVANE_CONDITION_VARIABLE(ConditionVariableGameObject, Orvane::Core::TargetGameObject);
ORVANE_CONDITION_VARIABLE(ConditionVariableSprite, SpriteProperty);
ORVANE_CONDITION_VARIABLE(ConditionVariableTexture2D, Texture2DProperty);

#undef ORVANE_CONDITION_VARIABLE

// False without a list (or with an unknown comparison code).
class ConditionListVariableCount : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionListVariableCount, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    enum class Comparison : int { Equals = 0, Different = 1, LessThan = 2, GreaterThan = 3 };

    HelperListVariable listVariable;
    Comparison comparison = Comparison::Equals;
    int count = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("listVariable", listVariable);
        v("comparison", comparison);
        v("count", count);
    }

    bool Check(engine::GameObject* target) override;
};

// True when the list is of scene objects and one of its elements is the object.
class ConditionGameObjectInList : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionGameObjectInList, Orvane::Core::ICondition)
public:
    using ICondition::Check;

    HelperListVariable listVariables;
    Orvane::Core::TargetGameObject containsObject;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("listVariables", listVariables);
        v("containsObject", containsObject);
    }

    bool Check(engine::GameObject* target) override;
};

}  // namespace Orvane::Variables
