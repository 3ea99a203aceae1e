// Tests of variables read from scripted actions: a conversion failure stops the calling action
// list without stopping the game, and the Variable source finds the Actions on the object a
// variable holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/actions.h"
#include "framework/core/iaction.h"
#include "framework/variables/actions_variable_source.h"
#include "framework/variables/properties.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/variables/variables_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace variables_fixtures;
using Orvane::Core::ActionArray;
using Orvane::Core::Actions;
using Orvane::Core::IAction;

// The vector is a function-local static, so actions and tests in this file write to the same one
// and its entries outlive a test until something clears them.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Writes a text property's value into the trace, instantly or from its routine.
class TraceTextAction : public IAction {
    ENGINE_OBJECT(TraceTextAction, IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    StringProperty text;
    bool instant = true;

    // In routine mode this returns false without touching the trace, which leaves Execute as the
    // only writer, so a value is never recorded twice for one run.
    bool InstantExecute(engine::GameObject* target, const ActionArray&, int) override {
        if (!instant) return false;
        // The argument is evaluated before push_back runs, so a failed conversion throws out of
        // here with no entry added. That is why a missing entry in the trace proves the failure.
        Trace().push_back(text.GetValue(target));
        return true;
    }
    engine::Routine Execute(engine::GameObject* target, const ActionArray&, int) override {
        // Yielding before the read makes a conversion failure surface while the routine is being
        // resumed, not in the call that created it. The instant path throws straight from its call
        // instead.
        co_yield nullptr;
        Trace().push_back(text.GetValue(target));
        co_yield 0;
    }
};

ENGINE_DEFINE_TYPE(TraceTextAction, "Tests.Variables.TraceTextAction") {}

class VariableActionsTest : public VariablesTest {
protected:
    VariableActionsTest() { Trace().clear(); }
    // The flag is static and would carry over to the next test if a list ended early while it was
    // set, so it is put back to false here.
    ~VariableActionsTest() override { Actions::IS_BLOCKING_ACTION_RUNNING = false; }

    TraceTextAction* AddTrace(engine::GameObject* on, const std::string& global, bool instant = true) {
        auto* action = on->AddComponent<TraceTextAction>();
        action->text.optionIndex = StringProperty::OPTION::UseGlobalVariable;
        action->text.global.name = global;
        action->instant = instant;
        return action;
    }
    // Each name gets its own TraceTextAction on the same object, in list order, so a repeated name
    // such as "Title" gives two separate actions. An empty name list gives an Actions component
    // with nothing to run.
    Actions* MakeActions(const std::string& name, const std::vector<std::string>& globals, bool instant) {
        auto* go = engine::GameObject::Create(name);
        auto* actions = go->AddComponent<Actions>();
        for (const std::string& global : globals)
            actions->actionsList->actions.emplace_back(AddTrace(go, global, instant));
        return actions;
    }
};

TEST_F(VariableActionsTest, ReadingANumberAsTextStopsTheListNotTheGame) {
    AddGlobal("Money", DataType::Number, 200.0f);
    AddGlobal("Title", DataType::String, "Bus");
    for (bool instant : {true, false}) {
        SCOPED_TRACE(instant ? "instant" : "routine");
        // Both records are emptied for each round. Otherwise the second round would find "Bus"
        // twice and two exceptions, where the checks expect one of each.
        Trace().clear();
        log.Clear();
        Actions* actions = MakeActions(instant ? "Instant" : "Routine", {"Title", "Money", "Title"}, instant);
        actions->Execute();
        // The extra steps let the routine variant get past its yields, and give a wrongly
        // continued list the time to record a second "Bus".
        Step(5);
        // The first action ran, the failing one was reported, the rest of the list never ran.
        EXPECT_EQ(Trace(), (std::vector<std::string>{"Bus"}));
        ASSERT_EQ(log.Count(engine::LogType::Exception), 1);
        EXPECT_TRUE(log.Contains(engine::LogType::Exception, "Specified cast is not valid"));
    }
    // The game goes on: another list still runs.
    Trace().clear();
    MakeActions("After", {"Title"}, true)->Execute();
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Bus"}));
}

TEST_F(VariableActionsTest, TheVariableSourceFindsTheActionsOnTheHeldObject) {
    Actions* own = MakeActions("Door", {}, true);
    auto* parentOnly = engine::GameObject::Create("Frame");
    auto* child = engine::GameObject::Create("Hinge");
    child->transform()->SetParent(parentOnly->transform());
    auto* childActions = child->AddComponent<Actions>();

    LocalVariables* invoker = MakeLocals("Invoker", {Variable("door", DataType::GameObject, own->gameObject(), true),
                                                     Variable("frame", DataType::GameObject, parentOnly, true),
                                                     Variable("count", DataType::Number, 3.0f, true)});
    VariableProperty variable = DefaultActionsVariable();
    EXPECT_EQ(variable.variableType, VariableProperty::GetVarType::LocalVariable);
    // With the Invoker target, the variable is looked up on the object handed to
    // ActionsInVariable, which is why the loop below passes the invoker's object.
    variable.local.targetType = HelperLocalVariable::Target::Invoker;

    struct Case {
        const char* name;
        ActionsLookup lookup;
        Actions* expected;
    };
    // The last two rows cover a variable that holds the number 3 instead of an object and a name
    // the invoker doesn't declare. Both must give null, not an exception.
    const Case cases[] = {
        {"door", ActionsLookup::Self, own},
        {"door", ActionsLookup::SelfOrChildren, own},
        // Frame has no Actions of its own, only its child.
        {"frame", ActionsLookup::Self, nullptr},
        {"frame", ActionsLookup::SelfOrChildren, childActions},
        {"count", ActionsLookup::SelfOrChildren, nullptr},
        {"missing", ActionsLookup::SelfOrChildren, nullptr},
    };
    for (const Case& c : cases) {
        variable.local.name = c.name;
        EXPECT_EQ(ActionsInVariable(variable, invoker->gameObject(), c.lookup), c.expected) << c.name;
    }
}

}  // namespace
