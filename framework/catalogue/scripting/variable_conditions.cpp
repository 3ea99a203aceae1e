// The variable and list conditions.
#include "framework/catalogue/scripting/variable_conditions.h"

#include "engine/core/math/mathf.h"
#include "framework/catalogue/scripting/variable_actions.h"
#include "framework/variables/list_variables.h"

namespace Orvane::Variables {

// Decides whether a variable or a list, resolved for the target object, meets a condition. The
// base class's Check hands the target to Compare, which the typed conditions override here: they
// resolve the variable and compareTo against that same target and compare the two. The two list
// conditions override Check itself and look at a list's count or its elements. These bodies store
// nothing, so a result reflects the values at the time of the call.
ENGINE_DEFINE_TYPE(ConditionVariable, "Orvane.Variables.ConditionVariable") {}
ENGINE_DEFINE_TYPE(ConditionVariableNumber, "Orvane.Variables.ConditionVariableNumber") {}
ENGINE_DEFINE_TYPE(ConditionVariableBool, "Orvane.Variables.ConditionVariableBool") {}
ENGINE_DEFINE_TYPE(ConditionVariableString, "Orvane.Variables.ConditionVariableString") {}
ENGINE_DEFINE_TYPE(ConditionVariableColor, "Orvane.Variables.ConditionVariableColor") {}
ENGINE_DEFINE_TYPE(ConditionVariableVector2, "Orvane.Variables.ConditionVariableVector2") {}
ENGINE_DEFINE_TYPE(ConditionVariableVector3, "Orvane.Variables.ConditionVariableVector3") {}
ENGINE_DEFINE_TYPE(ConditionVariableGameObject, "Orvane.Variables.ConditionVariableGameObject") {}
ENGINE_DEFINE_TYPE(ConditionVariableSprite, "Orvane.Variables.ConditionVariableSprite") {}
ENGINE_DEFINE_TYPE(ConditionVariableTexture2D, "Orvane.Variables.ConditionVariableTexture2D") {}
ENGINE_DEFINE_TYPE(ConditionListVariableCount, "Orvane.Variables.ConditionListVariableCount") {}
ENGINE_DEFINE_TYPE(ConditionGameObjectInList, "Orvane.Variables.ConditionGameObjectInList") {}

bool ConditionVariableNumber::Compare(engine::GameObject* target) {
    const float a = NumberOf(variable.Get(target));
    const float b = compareTo.GetValue(target);
    // With EqualInteger, 1.6 and 2.5 both round to 2 and match, while 2.5 and 2.6 give 2 and 3 and
    // do not.
    switch (comparison) {
        case Comparison::Equal: return engine::Mathf::Approximately(a, b);
        // Compared as floats: an int conversion would saturate and call distant values equal.
        case Comparison::EqualInteger: return engine::Mathf::Round(a) == engine::Mathf::Round(b);
        // The ordered comparisons are exact, unlike Equal, so a value a rounding error above
        // compareTo can satisfy both Equal and Greater.
        case Comparison::Less: return a < b;
        case Comparison::LessOrEqual: return a <= b;
        case Comparison::Greater: return a > b;
        case Comparison::GreaterOrEqual: return a >= b;
    }
    return false;
}

bool ConditionVariableBool::Compare(engine::GameObject* target) {
    const engine::Value value = variable.Get(target);
    // A missing variable fails before compareTo is read, so it does not match an expected false
    // either.
    return !value.IsNone() && value.Get<bool>() == compareTo.GetValue(target);
}

bool ConditionVariableString::Compare(engine::GameObject* target) {
    const engine::Value value = variable.Get(target);
    // The text must match exactly, including case and spaces.
    return !value.IsNone() && value.Get<std::string>() == compareTo.GetValue(target);
}

bool ConditionVariableColor::Compare(engine::GameObject* target) {
    const engine::Value value = variable.Get(target);
    // The tolerance absorbs small float differences that arithmetic on the components leaves
    // behind; the vector conditions do the same.
    return !value.IsNone() && engine::Approximately(value.Get<engine::Color>(), compareTo.GetValue(target));
}

bool ConditionVariableVector2::Compare(engine::GameObject* target) {
    const engine::Value value = variable.Get(target);
    return !value.IsNone() && engine::Approximately(value.Get<engine::Vector2>(), compareTo.GetValue(target));
}

bool ConditionVariableVector3::Compare(engine::GameObject* target) {
    const engine::Value value = variable.Get(target);
    return !value.IsNone() && engine::Approximately(value.Get<engine::Vector3>(), compareTo.GetValue(target));
}

bool ConditionVariableGameObject::Compare(engine::GameObject* target) {
    // There is no IsNone check here, unlike in the value types: an empty variable has to reach the
    // comparison as null for two empty sides to count as equal.
    return variable.Get(target).Get<engine::GameObject*>() == compareTo.GetGameObject(target);
}

bool ConditionVariableSprite::Compare(engine::GameObject* target) {
    // Compares the asset pointers, so two different sprites with the same picture are not equal.
    return variable.Get(target).Get<engine::Sprite*>() == compareTo.GetValue(target).Get();
}

bool ConditionVariableTexture2D::Compare(engine::GameObject* target) {
    return variable.Get(target).Get<engine::Texture2D*>() == compareTo.GetValue(target).Get();
}

bool ConditionListVariableCount::Check(engine::GameObject* target) {
    ListVariables* list = listVariable.GetListVariables(target);
    // A missing list is not a list of zero elements: Equals with count 0 fails here, and so does
    // Different.
    if (!list) return false;
    const int n = list->count();
    switch (comparison) {
        case Comparison::Equals: return n == count;
        case Comparison::Different: return n != count;
        // Both bounds are strict, so "at least 3" is written as GreaterThan with count 2.
        case Comparison::LessThan: return n < count;
        case Comparison::GreaterThan: return n > count;
    }
    return false;
}

bool ConditionGameObjectInList::Check(engine::GameObject* target) {
    engine::GameObject* object = containsObject.GetGameObject(target);
    // Without this check a null object would match an element that holds nothing.
    if (!engine::IsAlive(object)) return false;
    ListVariables* list = listVariables.GetListVariables(target);
    if (!list || list->type != DataType::GameObject) return false;
    for (int i = 0; i < list->count(); ++i) {
        const Variable* element = list->Get(i);
        // Missing elements are skipped, and the scan ends at the first match, so duplicates make
        // no difference.
        if (element && element->Get().GetObject() == object) return true;
    }
    return false;
}

}  // namespace Orvane::Variables
