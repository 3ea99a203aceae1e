// Tests of the assign actions: every constant type, and the value sources of the text, scene
// object and point assigns.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "framework/catalogue/scripting/assign_actions.h"
#include "framework/core/hooks.h"
#include "tests/framework/catalogue/scripting/scripting_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace scripting_fixtures;
using variables_fixtures::DataType;
using ValueFrom = IActionVariablesAssign::ValueFrom;

class AssignActionsTest : public ScriptingTest {};

TEST_F(AssignActionsTest, ConstantsAreWrittenAsTheirType) {
    // The two ObjectPtr variables keep the texture and the sprite until the end of the test, while
    // the actions and the table below use plain pointers to them.
    engine::ObjectPtr<engine::Texture2D> texture = engine::MakeObject<engine::Texture2D>(4, 4);
    engine::ObjectPtr<engine::Sprite> sprite = engine::Sprite::Create(texture.get(), engine::Rect(0, 0, 4, 4));
    auto* bus = engine::GameObject::Create("Bus");
    // Each global starts out different from the constant it is to receive, so a write that did not
    // happen shows. The object types start with an empty value.
    AddGlobal("Flag", DataType::Bool, false);
    AddGlobal("Money", DataType::Number, 0.0f);
    AddGlobal("Tint", DataType::Color, engine::Color(1, 1, 1, 1));
    AddGlobal("Title", DataType::String, "");
    AddGlobal("Spot", DataType::Vector3, engine::Vector3());
    AddGlobal("Target", DataType::GameObject, engine::Value());
    AddGlobal("Icon", DataType::Sprite, engine::Value());
    AddGlobal("Picture", DataType::Texture2D, engine::Value());

    // Its value is left as the action was made, and the table expects true: this row checks the
    // default as well as the write.
    auto* flag = Make<ActionVariablesAssignBool>();
    auto* money = Make<ActionVariablesAssignNumber>();
    money->value = 250;
    auto* tint = Make<ActionVariablesAssignColor>();
    tint->value = engine::Color(1, 0, 0, 1);
    auto* title = Make<ActionVariablesAssignString>();
    title->value = "Level 2";
    auto* spot = Make<ActionVariablesAssignVector3>();
    spot->value = engine::Vector3(1, 2, 3);
    auto* target = Make<ActionVariablesAssignGameObject>();
    target->value = bus;
    auto* icon = Make<ActionVariablesAssignSprite>();
    icon->value = sprite.get();
    auto* picture = Make<ActionVariablesAssignTexture2D>();
    picture->value = texture.get();

    // The actions are of different classes. The table holds each one as an IAction to run it, and
    // a separate pointer to its variable field so that the loop can aim it.
    struct Case {
        Orvane::Core::IAction* action;
        VariableProperty* variable;
        const char* global;
        engine::Value expected;
    };
    const Case cases[] = {
        {flag, &flag->variable, "Flag", true},
        {money, &money->variable, "Money", 250.0f},
        {tint, &tint->variable, "Tint", engine::Color(1, 0, 0, 1)},
        {title, &title->variable, "Title", "Level 2"},
        {spot, &spot->variable, "Spot", engine::Vector3(1, 2, 3)},
        {target, &target->variable, "Target", bus},
        {icon, &icon->variable, "Icon", sprite.get()},
        {picture, &picture->variable, "Picture", texture.get()},
    };
    for (const Case& c : cases) {
        // Only the name is filled in, since a VariableProperty left as it was made points at a
        // global.
        c.variable->global.name = c.global;
        Run(c.action);
        // The name is added to the message because the rows share this one line and a failure
        // would not tell which of them it was.
        EXPECT_EQ(Global(c.global), c.expected) << c.global;
    }
    // The constant assigns ignore valueFrom.
    money->valueFrom = ValueFrom::Player;
    // 7 differs from the 250 written before, so a skipped write would show; and this test has no
    // player from which a value could come.
    money->value = 7;
    Run(money);
    EXPECT_EQ(Number("Money"), 7.0f);
}

TEST_F(AssignActionsTest, TextsObjectsAndPointsComeFromTheirSource) {
    auto* hero = engine::GameObject::Create("Hero");
    hero->transform()->SetPosition({5, 0, 1});
    // The HookPlayer component is what makes Hero the object that the Player source finds.
    hero->AddComponent<Orvane::Core::HookPlayer>();
    auto* invoker = engine::GameObject::Create("Zombie");
    // Hero, the invoker and the SpawnSpot global have different coordinates, so a point taken from
    // the wrong source cannot match.
    invoker->transform()->SetPosition({-2, 0, 0});
    auto* spawn = engine::GameObject::Create("Spawn");
    AddGlobal("Source", DataType::String, "from global");
    AddGlobal("Title", DataType::String, "");
    AddGlobal("Who", DataType::GameObject, engine::Value());
    AddGlobal("Spot", DataType::Vector3, engine::Vector3());
    AddGlobal("SpawnObject", DataType::GameObject, spawn);
    AddGlobal("SpawnSpot", DataType::Vector3, engine::Vector3(9, 9, 9));
    LocalVariables* locals = MakeLocals("Locals", {Variable("text", DataType::String, "from local", true)});
    ListVariables* list = MakeList("List", DataType::String, {"from list"});

    // The sources are all filled in at once and the loop changes valueFrom alone. As their texts
    // differ, reading the wrong one, or keeping the text of the round before, fails.
    auto* title = Make<ActionVariablesAssignString>();
    title->variable.global.name = "Title";
    title->value = "constant";
    title->global.name = "Source";
    title->local.targetObject = locals->gameObject();
    title->local.name = "text";
    title->list.targetObject = list->gameObject();
    struct TextCase {
        ValueFrom from;
        const char* expected;
    };
    // For a text, the Player and Invoker sources give the object's name, here "Hero" and "Zombie".
    const TextCase texts[] = {
        {ValueFrom::Player, "Hero"},
        {ValueFrom::Invoker, "Zombie"},
        {ValueFrom::Constant, "constant"},
        {ValueFrom::GlobalVariable, "from global"},
        {ValueFrom::LocalVariable, "from local"},
        {ValueFrom::ListVariable, "from list"},
    };
    for (const TextCase& c : texts) {
        title->valueFrom = c.from;
        Run(title, invoker);
        EXPECT_EQ(Global("Title").Get<std::string>(), c.expected);
    }

    auto* who = Make<ActionVariablesAssignGameObject>();
    who->variable.global.name = "Who";
    who->global.name = "SpawnObject";
    // The pairs must have one common type for the braced list to work, which they do because hero,
    // invoker and spawn are all GameObject pointers.
    for (auto [from, expected] : {std::pair{ValueFrom::Player, hero}, std::pair{ValueFrom::Invoker, invoker},
                                  std::pair{ValueFrom::GlobalVariable, spawn}}) {
        who->valueFrom = from;
        Run(who, invoker);
        EXPECT_EQ(Global("Who").Get<engine::GameObject*>(), expected);
    }

    auto* spot = Make<ActionVariablesAssignVector3>();
    spot->variable.global.name = "Spot";
    spot->global.name = "SpawnSpot";
    // For a point, the object sources give the object's position, while the global gives its
    // stored vector: (9, 9, 9) has nothing to do with where Spawn stands.
    for (auto [from, expected] : {std::pair{ValueFrom::Player, engine::Vector3(5, 0, 1)},
                                  std::pair{ValueFrom::Invoker, engine::Vector3(-2, 0, 0)},
                                  std::pair{ValueFrom::GlobalVariable, engine::Vector3(9, 9, 9)}}) {
        spot->valueFrom = from;
        Run(spot, invoker);
        EXPECT_EQ(Global("Spot").Get<engine::Vector3>(), expected);
    }

    // Without the source object nothing is written (and nothing fails).
    engine::Object::DestroyImmediate(hero);
    // A text that none of the sources holds, so both a stale value and a clearing of the variable
    // would show.
    VariablesManager::SetGlobal("Title", "before");
    VariablesManager::SetGlobal("Spot", engine::Vector3(0, 0, 0));
    title->valueFrom = ValueFrom::Player;
    Run(title, invoker);
    spot->valueFrom = ValueFrom::Invoker;
    // With no invoker passed, the Invoker source has no object to take a position from.
    Run(spot, nullptr);
    EXPECT_EQ(Global("Title").Get<std::string>(), "before");
    EXPECT_EQ(Global("Spot").Get<engine::Vector3>(), engine::Vector3(0, 0, 0));
    // The count covers the whole test, so the missing player and the missing invoker must both be
    // handled without an exception reaching the log.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(AssignActionsTest, ALocalAimedAtTheInvokerIsWrittenOnTheInvoker) {
    // Two objects carry a local of the same name and starting value, so the name alone cannot
    // decide which is written.
    LocalVariables* a = MakeLocals("A", {Variable("score", DataType::Number, 0.0f, true)});
    LocalVariables* b = MakeLocals("B", {Variable("score", DataType::Number, 0.0f, true)});
    auto* assign = Make<ActionVariablesAssignNumber>();
    assign->variable = VariableProperty(VariableProperty::GetVarType::LocalVariable);
    // No target object is set on the property: the action learns which object to write to only
    // from the invoker passed to Run.
    assign->variable.local.targetType = HelperLocalVariable::Target::Invoker;
    assign->variable.local.name = "score";
    assign->value = 3;
    Run(assign, b->gameObject());
    // The check on A matters as much as the one on B, since a write to both would satisfy the
    // second alone.
    EXPECT_EQ(VariablesManager::GetLocal(a->gameObject(), "score").Get<float>(), 0.0f);
    EXPECT_EQ(VariablesManager::GetLocal(b->gameObject(), "score").Get<float>(), 3.0f);
}

}  // namespace
