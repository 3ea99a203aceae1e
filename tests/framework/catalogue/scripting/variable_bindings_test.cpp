// Tests of the UI controls bound to variables: each takes the variable at start, writes its
// changes into it, and (slider, toggle) follows the variable's later changes until destroyed.
#include <gtest/gtest.h>

#include <string>

#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/catalogue/scripting/variable_bindings.h"
#include "tests/framework/catalogue/scripting/scripting_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace scripting_fixtures;
using variables_fixtures::DataType;

class VariableBindingsTest : public ScriptingTest {
protected:
    static int GlobalListeners(const std::string& name) {
        auto it = VariablesManager::events.onVariableChange.find(name);
        return it == VariablesManager::events.onVariableChange.end() ? 0 : it->second.ListenerCount();
    }
};

TEST_F(VariableBindingsTest, ASliderFollowsItsVariableBothWays) {
    AddGlobal("Volume", DataType::Number, 0.25f);
    auto* slider = Make<SliderVariable>("Volume");
    slider->variable.global.name = "Volume";
    EXPECT_NE(Orvane::Core::EventSystemManager::Existing(), nullptr);  // woken at creation
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);

    slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(Number("Volume"), 0.75f);
    VariablesManager::SetGlobal("Volume", 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The slider clamps; the variable keeps what was written into it.
    VariablesManager::SetGlobal("Volume", 5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(Number("Volume"), 5.0f);

    EXPECT_EQ(GlobalListeners("Volume"), 1);
    engine::Object::DestroyImmediate(slider->gameObject());
    EXPECT_EQ(GlobalListeners("Volume"), 0);
    VariablesManager::SetGlobal("Volume", 0.1f);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(VariableBindingsTest, ASliderOnALocalOrAListFollowsThatVariable) {
    LocalVariables* settings = MakeLocals("Settings", {Variable("speed", DataType::Number, 0.2f, true)});
    ListVariables* list = MakeList("Levels", DataType::Number, {0.4f});
    auto* local = Make<SliderVariable>("Speed");
    local->variable = VariableProperty(VariableProperty::GetVarType::LocalVariable);
    local->variable.local.targetObject = settings->gameObject();
    local->variable.local.name = "speed";
    auto* first = Make<SliderVariable>("First");
    first->variable = VariableProperty(VariableProperty::GetVarType::ListVariable);
    first->variable.list.targetObject = list->gameObject();
    Step();
    EXPECT_FLOAT_EQ(local->value(), 0.2f);
    EXPECT_FLOAT_EQ(first->value(), 0.4f);

    VariablesManager::SetLocal(settings->gameObject(), "speed", 0.9f);
    EXPECT_FLOAT_EQ(local->value(), 0.9f);
    local->SetValue(0.3f);
    EXPECT_FLOAT_EQ(VariablesManager::GetLocal(settings->gameObject(), "speed").Get<float>(), 0.3f);
    // Any change of the list sets the slider to the selected element.
    list->Push(0.6f, ListVariables::Position::First);
    EXPECT_FLOAT_EQ(first->value(), 0.6f);
}

TEST_F(VariableBindingsTest, AToggleFollowsItsVariableBothWays) {
    AddGlobal("Sound", DataType::Bool, true);
    AddGlobal("Title", DataType::String, "Bus");
    auto* toggle = Make<ToggleVariable>("Sound");
    toggle->variable.global.name = "Sound";
    Step();
    EXPECT_TRUE(toggle->isOn());
    toggle->SetIsOn(false);
    EXPECT_FALSE(Global("Sound").Get<bool>());
    VariablesManager::SetGlobal("Sound", true);
    EXPECT_TRUE(toggle->isOn());

    engine::Object::DestroyImmediate(toggle->gameObject());
    EXPECT_EQ(GlobalListeners("Sound"), 0);

    // A variable of another type is reported, not thrown through the UI.
    auto* wrong = Make<ToggleVariable>("Wrong");
    wrong->variable.global.name = "Title";
    Step();
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    wrong->SetIsOn(true);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 2);
    EXPECT_EQ(Global("Title").Get<std::string>(), "Bus");
}

TEST_F(VariableBindingsTest, AnInputFieldShowsItsVariableAndWritesEveryEdit) {
    AddGlobal("Name", DataType::String, "Bus");
    AddGlobal("Score", DataType::Number, 12.0f);
    ListVariables* empty = MakeList("Empty", DataType::String, {});
    auto* name = Make<InputFieldVariable>("Name");
    name->variable.global.name = "Name";
    auto* score = Make<InputFieldVariable>("Score");
    score->variable.global.name = "Score";
    auto* unbound = Make<InputFieldVariable>("Unbound");
    unbound->variable = VariableProperty(VariableProperty::GetVarType::ListVariable);
    unbound->variable.list.targetObject = empty->gameObject();
    Step();
    EXPECT_EQ(name->text(), "Bus");
    EXPECT_EQ(score->text(), "12");

    name->SetText("Car");
    EXPECT_EQ(Global("Name").Get<std::string>(), "Car");
    // A Number variable takes texts that read as numbers, and keeps its value otherwise.
    score->SetText("40.5");
    EXPECT_FLOAT_EQ(Number("Score"), 40.5f);
    score->SetText("40.5x");
    EXPECT_FLOAT_EQ(Number("Score"), 40.5f);
    // Empty at start: nothing bound, so an edit does not push into the list.
    unbound->SetText("typed");
    EXPECT_EQ(empty->count(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

}  // namespace
