// Tests of the variable conditions (number comparisons, typed equality) and the list conditions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/catalogue/scripting/variable_conditions.h"
#include "tests/framework/catalogue/scripting/scripting_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace scripting_fixtures;
using Orvane::Core::TargetGameObject;
using variables_fixtures::DataType;
using Comparison = ConditionVariable::Comparison;

// Conditions are called directly through Check, so an exception thrown inside one reaches the
// test's EXPECT_THROW. The tests keep one condition object and change its public fields between
// calls, which means each check has to read the variable, the comparison and compareTo afresh.
class VariableConditionsTest : public ScriptingTest {
protected:
    // The invoker matters only where a condition resolves its object from it, as the
    // object-in-list test does; the other tests leave it null.
    static bool Holds(Orvane::Core::ICondition* condition, engine::GameObject* invoker = nullptr) {
        return condition->Check(invoker, Orvane::Core::Parameters());
    }
};

// One condition is reused for the whole table, with the global rewritten before each row.
TEST_F(VariableConditionsTest, NumbersCompareByTheComparison) {
    AddGlobal("Value", DataType::Number, 0.0f);
    AddGlobal("Title", DataType::String, "x");
    auto* condition = Make<ConditionVariableNumber>();
    condition->variable.global.name = "Value";
    // The variable is the left operand and compareTo the right one, so the row 1, Less, 2 reads as
    // 1 < 2.
    struct Case {
        float value;
        Comparison comparison;
        float compareTo;
        bool holds;
    };
    // EqualInteger rounds both sides before comparing: 2.4 and 1.6 both become 2 and match, while
    // 3.5 becomes 4 and 3.4 becomes 3. The 3e9 and 4e9 row lies above the int maximum of
    // 2147483647, where clamping both sides to that limit would make them wrongly equal.
    const Case cases[] = {
        {0.3f, Comparison::Equal, 0.1f + 0.2f, true},  // approximately
        {1.0f, Comparison::Equal, 1.001f, false},
        {2.4f, Comparison::EqualInteger, 1.6f, true},
        {2.5f, Comparison::EqualInteger, 1.6f, true},  // halves go to the even neighbour: 2
        {3.5f, Comparison::EqualInteger, 3.4f, false},  // 4 and 3
        {3e9f, Comparison::EqualInteger, 4e9f, false},  // beyond the int range, still different
        {1, Comparison::Less, 2, true},
        {2, Comparison::Less, 2, false},
        {2, Comparison::LessOrEqual, 2, true},
        {3, Comparison::Greater, 2, true},
        {2, Comparison::Greater, 2, false},
        {2, Comparison::GreaterOrEqual, 2, true},
        {2, static_cast<Comparison>(42), 2, false},  // an unknown code from data
    };
    for (const Case& c : cases) {
        VariablesManager::SetGlobal("Value", c.value);
        condition->comparison = c.comparison;
        condition->compareTo.value = c.compareTo;
        EXPECT_EQ(Holds(condition), c.holds)
            << c.value << " vs " << c.compareTo << " by " << static_cast<int>(c.comparison);
    }
    // A missing variable reads as 0; a text is a conversion failure.
    condition->variable.global.name = "Missing";
    // The last row left code 42 in the condition, which does not hold even for equal numbers, so
    // Equal has to be put back before the next check.
    condition->comparison = Comparison::Equal;
    condition->compareTo.value = 0;
    EXPECT_TRUE(Holds(condition));
    condition->variable.global.name = "Title";
    EXPECT_THROW(Holds(condition), engine::InvalidCastError);
}

// Each typed condition is checked twice, first against the value its variable holds and then
// against a different one, so neither a constant true nor a constant false can pass.
TEST_F(VariableConditionsTest, TypedConditionsTestEquality) {
    engine::ObjectPtr<engine::Texture2D> texture = engine::MakeObject<engine::Texture2D>(2, 2);
    // Same size as the first texture, so the later mismatch shows that identity decides and not
    // the dimensions.
    engine::ObjectPtr<engine::Texture2D> other = engine::MakeObject<engine::Texture2D>(2, 2);
    engine::ObjectPtr<engine::Sprite> sprite = engine::Sprite::Create(texture.get(), engine::Rect(0, 0, 2, 2));
    auto* bus = engine::GameObject::Create("Bus");
    AddGlobal("Flag", DataType::Bool, true);
    AddGlobal("Title", DataType::String, "Bus");
    AddGlobal("Tint", DataType::Color, engine::Color(1, 0, 0, 1));
    AddGlobal("Flat", DataType::Vector2, engine::Vector2(1, 2));
    AddGlobal("Spot", DataType::Vector3, engine::Vector3(1, 2, 3));
    AddGlobal("Target", DataType::GameObject, bus);
    // A GameObject variable that exists but holds nothing, unlike a missing name; the both-empty
    // check below uses it.
    AddGlobal("Nobody", DataType::GameObject, engine::Value());
    AddGlobal("Icon", DataType::Sprite, sprite.get());
    AddGlobal("Picture", DataType::Texture2D, texture.get());

    auto* flag = Make<ConditionVariableBool>();
    auto* title = Make<ConditionVariableString>();
    auto* tint = Make<ConditionVariableColor>();
    auto* flat = Make<ConditionVariableVector2>();
    auto* spot = Make<ConditionVariableVector3>();
    auto* target = Make<ConditionVariableGameObject>();
    auto* icon = Make<ConditionVariableSprite>();
    auto* picture = Make<ConditionVariableTexture2D>();
    flag->variable.global.name = "Flag";
    title->variable.global.name = "Title";
    tint->variable.global.name = "Tint";
    flat->variable.global.name = "Flat";
    spot->variable.global.name = "Spot";
    target->variable.global.name = "Target";
    icon->variable.global.name = "Icon";
    picture->variable.global.name = "Picture";
    target->compareTo.gameObject = bus;
    icon->compareTo.value = sprite.get();
    picture->compareTo.value = texture.get();

    // Set to the variable's value, each must hold whatever the comparison says; changed, it
    // must not.
    flag->compareTo.value = true;
    title->compareTo.value = "Bus";
    tint->compareTo.value = engine::Color(1, 0, 0, 1);
    // 2.000001f is a distinct float, about 9.5e-7 above 2, so this holds only if vector equality
    // has a tolerance.
    flat->compareTo.value = engine::Vector2(1, 2.000001f);
    spot->compareTo.value = engine::Vector3(1, 2, 3);
    std::vector<ConditionVariable*> all = {flag, title, tint, flat, spot, target, icon, picture};
    for (ConditionVariable* c : all) {
        // Less is false for equal operands in the number condition, so a true result here can come
        // only from the equality test.
        c->comparison = Comparison::Less;
        EXPECT_TRUE(Holds(c)) << c->GetType().Name();
    }
    flag->compareTo.value = false;
    title->compareTo.value = "bus";  // ordinal: case counts
    // Only alpha differs from the variable's colour, so alpha must take part in the comparison.
    tint->compareTo.value = engine::Color(1, 0, 0, 0.5f);
    flat->compareTo.value = engine::Vector2(2, 1);
    spot->compareTo.value = engine::Vector3(1, 2, 4);
    target->compareTo.gameObject = engine::GameObject::Create("Other");
    // One side empty and the other set is a mismatch; only two empty sides count as equal.
    icon->compareTo.value = nullptr;
    picture->compareTo.value = other.get();
    for (ConditionVariable* c : all) EXPECT_FALSE(Holds(c)) << c->GetType().Name();

    // Objects: both empty counts as equal. Value types: a missing variable equals nothing.
    target->variable.global.name = "Nobody";
    target->compareTo.gameObject = nullptr;
    EXPECT_TRUE(Holds(target));
    flag->variable.global.name = "Missing";
    // If a missing variable fell back to false, this would match. The number condition differs:
    // there a missing variable does read as 0.
    flag->compareTo.value = false;
    EXPECT_FALSE(Holds(flag));
    // A variable of another type is a conversion failure, left to the run to report.
    flag->variable.global.name = "Title";
    EXPECT_THROW(Holds(flag), engine::InvalidCastError);
}

// The list keeps its three elements throughout; only the comparison and the count change.
TEST_F(VariableConditionsTest, ListCountComparesTheNumberOfElements) {
    ListVariables* list = MakeList("List", DataType::Number, {1.0f, 2.0f, 3.0f});
    auto* condition = Make<ConditionListVariableCount>();
    condition->listVariable.targetObject = list->gameObject();
    using C = ConditionListVariableCount::Comparison;
    struct Case {
        C comparison;
        int count;
        bool holds;
    };
    // The list's size is the left operand, so LessThan 4 reads as 3 < 4. The last row pairs an
    // unknown code with the matching count, which shows that it does not fall back to Equals.
    const Case cases[] = {
        {C::Equals, 3, true},      {C::Equals, 2, false},      {C::Different, 2, true},
        {C::Different, 3, false},  {C::LessThan, 4, true},     {C::LessThan, 3, false},
        {C::GreaterThan, 2, true}, {C::GreaterThan, 3, false}, {static_cast<C>(9), 3, false},
    };
    for (const Case& c : cases) {
        condition->comparison = c.comparison;
        condition->count = c.count;
        EXPECT_EQ(Holds(condition), c.holds) << static_cast<int>(c.comparison) << " " << c.count;
    }
    condition->comparison = C::Equals;
    // With Equals 0, a missing list treated as an empty one would hold, so the false result keeps
    // the two cases apart.
    condition->count = 0;
    condition->listVariable.targetObject = nullptr;
    EXPECT_FALSE(Holds(condition));  // no list
}

// The object looked for is the invoker, so each check names it through the second argument of
// Holds.
TEST_F(VariableConditionsTest, AnObjectIsInAListOfObjectsThatHoldsIt) {
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    ListVariables* objects = MakeList("Objects", DataType::GameObject, {a});
    ListVariables* numbers = MakeList("Numbers", DataType::Number, {1.0f});
    auto* condition = Make<ConditionGameObjectInList>();
    condition->containsObject = TargetGameObject(TargetGameObject::Target::Invoker);
    condition->listVariables.targetObject = objects->gameObject();
    EXPECT_TRUE(Holds(condition, a));
    EXPECT_FALSE(Holds(condition, b));
    EXPECT_FALSE(Holds(condition, nullptr));
    // A list of another element type gives false rather than a conversion failure.
    condition->listVariables.targetObject = numbers->gameObject();
    EXPECT_FALSE(Holds(condition, a));
    condition->listVariables.targetObject = nullptr;
    EXPECT_FALSE(Holds(condition, a));
}

}  // namespace
