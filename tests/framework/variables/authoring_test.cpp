// Tests of variables authored in scene files: local and list variables with inline variable
// components, and a variable text aimed at a local variable by reference.
#include <gtest/gtest.h>

#include "engine/serialization/scene_file.h"
#include "framework/variables/text_variable.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/variables/variables_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace variables_fixtures;

// Type 2 is read back as a Number and type 1 as a String, and the value sits in the matching
// holder, varNum or varStr. The list's entries have no name because they are reached by position.
// The label's "ref": 1 points at the object with id 1, Enemy.
constexpr const char* SCENE = R"json({
  "format": "busdefense-scene/1",
  "objects": [
    { "id": 1, "name": "Enemy", "components": [
      { "type": "LocalVariables", "gid": "0123abcd-0000-4000-8000-00000000000a", "references": [
        { "type": "MBVariable", "variable": { "name": "hp", "type": 2, "varNum": { "value": 150 } } },
        { "type": "MBVariable", "variable": { "name": "label", "type": 1, "save": false, "varStr": { "value": "zombie" } } } ] },
      { "type": "ListVariables", "dataType": 2, "save": false, "references": [
        { "type": "MBVariable", "variable": { "type": 2, "varNum": { "value": 3 } } },
        { "type": "MBVariable", "variable": { "type": 2, "varNum": { "value": 4 } } } ] } ] },
    { "id": 2, "name": "Label", "components": [
      { "type": "TextVariable", "format": "HP {0}",
        "variable": { "variableType": 1, "local": { "name": "hp", "targetType": 2, "targetObject": { "ref": 1 } } } } ] }
  ]
})json";

class AuthoringTest : public VariablesTest {};

TEST_F(AuthoringTest, VariablesAreAuthoredByFieldName) {
    engine::Scene* scene = engine::SceneManager::CreateScene("VariablesAuthoring");
    std::vector<engine::GameObject*> roots;
    // The roots come back in file order, so index 0 is Enemy and index 1 is Label; the checks
    // below rely on that.
    ASSERT_NO_THROW(roots = engine::SceneFile::Load(engine::ParseJson(SCENE, "variables.scene.json"),
                                                    "variables.scene.json", *scene));
    ASSERT_EQ(roots.size(), 2u);
    // Construction is ended by hand after the load, and must come before the step and the reads
    // that follow.
    engine.EndConstruction(roots);
    Step();
    engine::GameObject* enemy = roots[0];
    auto* locals = enemy->GetComponent<LocalVariables>();
    ASSERT_NE(locals, nullptr);
    // The name is a fixed prefix plus the authored gid. It is also part of the key a save is
    // stored under, so a changed gid would no longer match older records.
    EXPECT_EQ(locals->GetUniqueName(), "variables:local:0123abcd-0000-4000-8000-00000000000a");
    EXPECT_EQ(VariablesManager::GetLocal(enemy, "hp").Get<float>(), 150.0f);
    EXPECT_EQ(VariablesManager::GetLocal(enemy, "label").Get<std::string>(), "zombie");
    EXPECT_FALSE(locals->Get("label")->save);

    auto* list = enemy->GetComponent<ListVariables>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->type, DataType::Number);
    EXPECT_FALSE(list->save);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->Get(ListVariables::Position::Last)->Get<float>(), 4.0f);

    auto* label = roots[1]->GetComponent<TextVariable>();
    ASSERT_NE(label, nullptr);
    // The whole number 150.0 is put in place of {0} without decimals.
    EXPECT_EQ(label->text, "HP 150");
    // No step follows the write, so the label has to refresh during SetLocal itself, not on a
    // later frame.
    VariablesManager::SetLocal(enemy, "hp", 75.0f);
    EXPECT_EQ(label->text, "HP 75");
}

TEST_F(AuthoringTest, AMisspelledFieldIsAnErrorThatNamesIt) {
    // Only the key "nmae" is wrong here, so the error can be traced to that field alone.
    const std::string bad = R"({"format": "busdefense-scene/1", "objects": [ { "id": 1, "name": "A", "components": [
        { "type": "LocalVariables", "references": [ { "type": "MBVariable", "variable": { "nmae": "hp" } } ] } ] } ]})";
    // The message has to be inspected, so the exception is caught by hand. A load that succeeds
    // reaches FAIL, and an exception of an unrelated type escapes the catch and fails the test
    // too.
    try {
        engine::SceneFile::Load(engine::ParseJson(bad, "bad.scene.json"), "bad.scene.json",
                                *engine::SceneManager::CreateScene("VariablesAuthoringBad"));
        FAIL() << "the scene loaded";
    } catch (const engine::SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("nmae"), std::string::npos) << e.what();
    }
}

}  // namespace
