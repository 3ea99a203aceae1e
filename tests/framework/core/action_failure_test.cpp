// An action that fails (a conversion failure, say) stops its run, which still closes normally.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/value.h"
#include "framework/catalogue/flow_actions.h"
#include "framework/core/actions.h"
#include "framework/core/iactions_list.h"

using namespace engine;
using namespace Orvane::Core;

namespace {

// Runs a two-action list whose first action throws, and checks that the failure ends the run
// instead of leaving it stuck. MakeList puts the thrower ahead of a counter, so a counter still at
// zero proves the list went no further. The first test covers a throw from the instant call and
// one from a resumed routine, then starts the same list again. The second covers a list that holds
// the blocking flag.
class ThrowingAction : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;
    bool asRoutine = false;
    bool InstantExecute(GameObject*, const ActionArray&, int) override {
        // Declining the instant path makes the list fall back to Execute, which throws there
        // instead.
        if (asRoutine) return false;
        return Value(1.5f).Get<std::string>().empty();  // throws InvalidCastError
    }
    Routine Execute(GameObject*, const ActionArray&, int) override {
        // Yielding first puts the throw in a later resume, after the run has already been started.
        co_yield nullptr;
        throw InvalidCastError("Specified cast is not valid: a Number variable read as a string");
    }
};

class CountingAction : public IAction {
public:
    using IAction::InstantExecute;
    int runs = 0;
    bool InstantExecute(GameObject*, const ActionArray&, int) override {
        ++runs;
        return true;
    }
};

struct ListUnderTest {
    Actions* actions;
    ThrowingAction* failing;
    CountingAction* after;
};

ListUnderTest MakeList(GameObject* go) {
    auto* failing = go->AddComponent<ThrowingAction>();
    auto* after = go->AddComponent<CountingAction>();
    auto* actions = go->AddComponent<Actions>();
    // Order matters: with the counter first, it would run before the failure and runs would be 1.
    actions->actionsList->actions = {Ref<IAction>(failing), Ref<IAction>(after)};
    return {actions, failing, after};
}

TEST(ActionFailure, AFailingActionStopsTheRunThroughItsClosingSteps) {
    for (bool asRoutine : {false, true}) {
        Engine engine;
        GameObject* go = GameObject::Create("List");
        ListUnderTest run = MakeList(go);
        run.failing->asRoutine = asRoutine;
        int finished = 0;
        run.actions->onFinish.AddListener([&] { ++finished; });
        LogCapture capture;
        run.actions->Execute();
        // The routine case needs frames to get past its yield and throw.
        for (int i = 0; i < 3; ++i) engine.Step(0.02);
        EXPECT_TRUE(capture.Contains(LogType::Exception, "Specified cast is not valid")) << asRoutine;
        EXPECT_EQ(run.after->runs, 0) << asRoutine;  // the rest of the list is not run
        EXPECT_EQ(finished, 1) << asRoutine;
        EXPECT_FALSE(run.actions->actionsList->isExecuting) << asRoutine;
        EXPECT_EQ(run.actions->actionsList->executingIndex, -1) << asRoutine;
        // Not stuck: the list starts again.
        run.actions->Execute();
        // The action fails again, and finished is not reset, so two closed runs add up to 2.
        for (int i = 0; i < 3; ++i) engine.Step(0.02);
        EXPECT_EQ(finished, 2) << asRoutine;
    }
}

TEST(ActionFailure, AFailingBlockingRunReleasesTheBlockingLock) {
    Engine engine;
    GameObject* go = GameObject::Create("List");
    ListUnderTest run = MakeList(go);
    run.actions->runInBackground = false;
    LogCapture capture;
    run.actions->Execute();
    engine.Step(0.02);
    // The flag is static: left set, it would make other blocking lists drop their starts.
    EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING);
}

}  // namespace
