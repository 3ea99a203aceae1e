// Tests of variable actions, conditions and bindings authored in a scene file by their field
// names: a trigger's clause tests a local, a formula rewrites it, and a slider shows it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/serialization/scene_file.h"
#include "framework/catalogue/scripting/variable_bindings.h"
#include "tests/framework/catalogue/scripting/scripting_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace scripting_fixtures;

// Enemy starts with hp 10 and armor 4. The clause compares hp with 10 before the actions run, and
// the formula then reads hp as {0} and armor as {1}: 10 * 2 + 4 = 24. References go by id, so the
// trigger can name the Conditions with id 11 that is declared after it. The test picks Enemy and
// HpBar by their place among the objects, so their order matters.
constexpr const char* SCENE = R"json({
  "format": "busdefense-scene/1",
  "objects": [
    { "id": 1, "name": "Enemy", "components": [
      { "type": "LocalVariables", "references": [
        { "type": "MBVariable", "variable": { "name": "hp", "type": 2, "varNum": { "value": 10 } } },
        { "type": "MBVariable", "variable": { "name": "armor", "type": 2, "varNum": { "value": 4 } } } ] } ] },
    { "id": 10, "name": "Flow", "components": [
      { "type": "Trigger", "items": [ { "option": 0, "conditions": { "ref": 11 } } ] },
      { "type": "Conditions", "id": 11, "clauses": [
        { "type": "Clause", "conditionsList": { "type": "IConditionsList", "conditions": [
            { "type": "ConditionVariableNumber", "comparison": 5,
              "variable": { "variableType": 1, "local": { "name": "hp", "targetObject": { "ref": 1 } } },
              "compareTo": { "value": 10 } } ] },
          "actions": { "type": "Actions", "actionsList": { "type": "IActionsList", "actions": [
            { "type": "ActionVariableMath", "expression": "{0} * 2 + {1}",
              "result": { "variableType": 1, "local": { "name": "hp", "targetObject": { "ref": 1 } } },
              "variable1": { "variableType": 1, "local": { "name": "armor", "targetObject": { "ref": 1 } } } },
            { "type": "ActionVariableDebug",
              "variable": { "variableType": 1, "local": { "name": "hp", "targetObject": { "ref": 1 } } } } ] } } } ] } ] },
    { "id": 20, "name": "HpBar", "components": [
      { "type": "SliderVariable", "maxValue": 100,
        "variable": { "variableType": 1, "local": { "name": "hp", "targetObject": { "ref": 1 } } } } ] }
  ]
})json";

class ScriptingAuthoringTest : public ScriptingTest {};

TEST_F(ScriptingAuthoringTest, ActionsConditionsAndBindingsAreAuthoredByFieldName) {
    engine::Scene* scene = engine::SceneManager::CreateScene("VariablesScripting");
    std::vector<engine::GameObject*> roots;
    // The vector is declared outside the macro so that the loaded roots stay available after it. A
    // misspelled field or type that the loader rejects ends the test here.
    ASSERT_NO_THROW(roots = engine::SceneFile::Load(engine::ParseJson(SCENE, "scripting.scene.json"),
                                                    "scripting.scene.json", *scene));
    ASSERT_EQ(roots.size(), 3u);
    // Construction is completed before the first frame. Nothing in the test fires the trigger: the
    // two frames that follow are enough for it to run.
    engine.EndConstruction(roots);
    Step(2);
    EXPECT_EQ(VariablesManager::GetLocal(roots[0], "hp").Get<float>(), 24.0f);
    // The log action comes after the formula and must see its result; in the reverse order it
    // would write "hp: 10". A single message also shows that the actions ran once.
    EXPECT_EQ(log.Messages(engine::LogType::Info), (std::vector<std::string>{"hp: 24"}));
    auto* bar = roots[2]->GetComponent<SliderVariable>();
    ASSERT_NE(bar, nullptr);
    // The slider is never set directly, so 24 can only have come from the variable it is bound to.
    EXPECT_FLOAT_EQ(bar->value(), 24.0f);
}

}  // namespace
