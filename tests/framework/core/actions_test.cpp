// Runs of action lists: order, jumps by routine results, cancel and stop, the blocking rule,
// repeated starts, nested lists, and runs that outlive the objects holding them.
#include <gtest/gtest.h>

#include <algorithm>

#include <climits>

#include "core_fixtures.h"
#include "engine/core/time.h"
#include "framework/catalogue/flow_actions.h"
#include "framework/core/coroutines_manager.h"

using namespace Orvane::Core;
using fixtures::StepAction;
using fixtures::Trace;
using Strings = std::vector<std::string>;

namespace {

// Starts action lists and compares the labels their steps leave in the shared Trace with the
// expected order. An instant action runs within Execute, while a routine is resumed by engine
// steps and reports its result a frame before the list acts on it, which accounts for the frame
// counts below. In this fixture Step(...) creates a labelled action and engine.Step(...) advances
// time. An idle list has isExecuting false and executingIndex -1, and many tests check that a run
// returns to this state.
class ActionsTest : public fixtures::RuntimeTest {
protected:
    // Five actions a..e on one object; c (index 2) is a routine, the others instant.
    Actions* FiveWithRoutineAtTwo(StepAction** routine) {
        engine::GameObject* go = engine::GameObject::Create("List");
        std::vector<IAction*> steps;
        // The third argument makes a step instant; it is false for "c" alone.
        for (const char* label : {"a", "b", "c", "d", "e"}) steps.push_back(Step(go, label, std::string(label) != "c"));
        *routine = static_cast<StepAction*>(steps[2]);
        auto* a = go->AddComponent<Actions>();
        for (IAction* s : steps) a->actionsList->actions.emplace_back(s);
        return a;
    }
};

TEST_F(ActionsTest, EmptyAndInstantListsFinishInsideExecute) {
    Actions* empty = MakeActions("Empty", {});
    int emptyDone = 0;
    empty->onFinish.AddListener([&] { ++emptyDone; });
    // No frame is stepped before the checks, so the callback and the reset of the index must both
    // happen inside this call.
    empty->Execute();
    EXPECT_EQ(emptyDone, 1);
    EXPECT_FALSE(empty->actionsList->isExecuting);
    EXPECT_EQ(empty->actionsList->executingIndex, -1);

    engine::GameObject* go = engine::GameObject::Create("Instant");
    auto* instant = go->AddComponent<Actions>();
    // The null entry in the middle must neither crash the run nor end it.
    instant->actionsList->actions = {Step(go, "a"), nullptr, Step(go, "b")};
    int done = 0;
    instant->onFinish.AddListener([&] { ++done; });
    instant->Execute();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Trace(), (Strings{"a", "b"}));  // the none entry is skipped
}

// The action at index 2 of 5 ends with a result; which actions run, in order, until the end.
TEST_F(ActionsTest, RoutineResultMovesTheList) {
    struct Case {
        engine::Value result;
        Strings expected;
    };
    const Strings restart{"a", "b", "c", "a", "b", "c", "d", "e"};
    const std::vector<Case> cases = {
        {0, {"a", "b", "c", "d", "e"}},
        {1, {"a", "b", "c", "e"}},
        {2, {"a", "b", "c"}},
        {-3, restart},
        {-50, restart},
        {INT_MIN, restart},
        {INT_MAX, {"a", "b", "c"}},  // ends the run; does not wrap around to a restart
        {1.0f, {"a", "b", "c", "d", "e"}},  // not an integer: the index stays
        {"text", {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "result " << (c.result.Is(engine::Value::Kind::Int) ? c.result.Get<int>() : 0));
        Trace().clear();
        StepAction* routine = nullptr;
        Actions* a = FiveWithRoutineAtTwo(&routine);
        routine->results = {c.result};  // later runs of c yield 0
        int done = 0;
        a->onFinish.AddListener([&] { ++done; });
        a->Execute();
        StepUntil([&] { return !a->actionsList->isExecuting; });
        EXPECT_EQ(Trace(), c.expected);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(a->actionsList->executingIndex, -1);
    }
}

TEST_F(ActionsTest, RestartActionsLoopsUntilCancelled) {
    engine::GameObject* go = engine::GameObject::Create("Loop");
    auto* a = go->AddComponent<Actions>();
    // "never" sits behind the restart, so it runs only if the jump back fails or cancelling lets
    // the list move on.
    a->actionsList->actions = {Step(go, "a"), go->AddComponent<ActionRestartActions>(), Step(go, "never")};
    int done = 0;
    a->onFinish.AddListener([&] { ++done; });
    a->Execute();
    for (int i = 0; i < 10; ++i) engine.Step(0.02);
    EXPECT_TRUE(a->actionsList->isExecuting);
    // A lower bound, since the number of frames per round is not what is tested; it only has to
    // show that the list keeps looping.
    EXPECT_GE(std::count(Trace().begin(), Trace().end(), "a"), 4);
    a->actionsList->Cancel();
    // Cancelling takes effect when the list next gets control, so the end is awaited for up to
    // five frames and not expected at once.
    StepUntil([&] { return done > 0; }, 5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "never"), 0);
}

// Cancel lets the wait run its whole time; Stop ends it on the next frame that tests it.
TEST_F(ActionsTest, CancelAndStopDuringWait) {
    // Cancel has to go first: its check of the absolute clock at 1.2 s holds only while no earlier
    // round has used up time.
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop" : "Cancel");
        Trace().clear();
        engine::GameObject* go = engine::GameObject::Create("Waiting");
        auto* wait = go->AddComponent<ActionWait>();
        wait->waitTime = 1.0f;
        auto* a = go->AddComponent<Actions>();
        a->actionsList->actions = {wait, Step(go, "after")};
        int done = 0;
        a->onFinish.AddListener([&] { ++done; });
        a->Execute();
        for (int i = 0; i < 3; ++i) engine.Step(0.1);
        if (stop) {
            a->Stop();
            // Stop only raises the request; the list still stands at the wait until frames have
            // run.
            EXPECT_EQ(a->actionsList->executingIndex, 0);
            engine.Step(0.1);  // the wait sees forceStop and yields its result
            EXPECT_EQ(done, 0);
            engine.Step(0.1);
            EXPECT_EQ(done, 1);
        } else {
            a->actionsList->Cancel();
            for (int i = 0; i < 7; ++i) engine.Step(0.1);  // 1.0 s of game time
            // Three frames before and seven after make 1.0 s, which has to be exceeded and not
            // just reached.
            EXPECT_EQ(done, 0);
            EXPECT_TRUE(a->actionsList->isExecuting);
            StepUntil([&] { return done > 0; }, 3, 0.1);
            EXPECT_EQ(done, 1);
            // At 1.1 s the wait finds its time past and yields, and at 1.2 s the list takes the
            // result and closes.
            EXPECT_NEAR(engine::Time::timeAsDouble(), 1.2, 1e-6);
        }
        EXPECT_FALSE(a->actionsList->isExecuting);
        EXPECT_EQ(a->actionsList->executingIndex, -1);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty trace.
        EXPECT_TRUE(Trace().empty()) << Trace().front();  // "after" never ran
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(ActionsTest, WaitEndsOnTheFrameAfterItsTimeHasPassed) {
    engine::GameObject* go = engine::GameObject::Create("Wait");
    auto* wait = go->AddComponent<ActionWait>();
    wait->waitTime = 0.1f;
    auto* a = go->AddComponent<Actions>();
    a->actionsList->actions = {wait, Step(go, "after")};
    a->Execute();
    // Clock 0.02 .. 0.10: not yet past; 0.12 past: the routine yields 0, the list goes on the
    // frame after.
    for (int i = 0; i < 6; ++i) engine.Step(0.02);
    EXPECT_TRUE(Trace().empty());
    // The seventh frame, at 0.14 s: the list takes the result yielded at 0.12 and runs the next
    // action at once.
    engine.Step(0.02);
    EXPECT_EQ(Trace(), Strings{"after"});
}

TEST_F(ActionsTest, BlockingActionsRunOneAtATime) {
    // The labelled step ahead of the wait leaves a trace as soon as a list really starts.
    auto blocking = [&](const std::string& name, float seconds) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* wait = go->AddComponent<ActionWait>();
        wait->waitTime = seconds;
        auto* a = go->AddComponent<Actions>();
        a->runInBackground = false;
        a->actionsList->actions = {Step(go, name), wait};
        return a;
    };
    Actions* first = blocking("first", 0.1f);
    Actions* second = blocking("second", 0.1f);
    Actions* background = MakeActions("background", {});
    int secondStarts = 0, backgroundDone = 0;
    second->onExecute.AddListener([&](engine::GameObject*) { ++secondStarts; });
    background->onFinish.AddListener([&] { ++backgroundDone; });

    first->Execute();
    EXPECT_TRUE(Actions::IS_BLOCKING_ACTION_RUNNING);
    second->Execute();
    EXPECT_EQ(secondStarts, 0);  // dropped: not even onExecute
    EXPECT_FALSE(second->actionsList->isExecuting);
    background->Execute();  // non-blocking lists ignore the rule
    EXPECT_EQ(backgroundDone, 1);

    StepUntil([&] { return !first->actionsList->isExecuting; });
    // The refused start was not queued: when the first list ends, the lock is free and the second
    // has to be started again by hand.
    EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING);
    second->Execute();
    EXPECT_EQ(secondStarts, 1);
    EXPECT_EQ(Trace(), (Strings{"first", "second"}));
}

// Two hazards are covered here: a lock left behind by a destroyed owner, and an orphaned run that
// releases a lock now held by another list.
TEST_F(ActionsTest, DestroyedBlockingRunFreesTheLockAndItsLateEndKeepsAnothersLock) {
    auto blocking = [&](const std::string& name, float seconds) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* wait = go->AddComponent<ActionWait>();
        wait->waitTime = seconds;
        auto* a = go->AddComponent<Actions>();
        a->runInBackground = false;
        a->actionsList->actions = {wait};
        return a;
    };
    // The times are chosen so that the first wait ends while the second still runs: 0.2 s against
    // 1.0 s.
    Actions* first = blocking("first", 0.2f);
    int firstDone = 0;
    first->onFinish.AddListener([&] { ++firstDone; });
    Actions* second = blocking("second", 1.0f);
    Actions* third = blocking("third", 0.1f);

    first->Execute();
    // Destroy takes effect during the next frame, so one step is needed before the lock is
    // checked.
    engine::Object::Destroy(first->gameObject());
    engine.Step(0.02);
    EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING);
    second->Execute();  // works again
    EXPECT_TRUE(second->actionsList->isExecuting);

    // The destroyed run's wait goes on to its end; finishing must not free the second's lock.
    for (int i = 0; i < 20; ++i) engine.Step(0.02);
    // About 0.42 s have passed, so the orphaned run is over. Its callback came although its object
    // is gone, and the lock is still the second's.
    EXPECT_EQ(firstDone, 1);
    EXPECT_TRUE(second->actionsList->isExecuting);
    EXPECT_TRUE(Actions::IS_BLOCKING_ACTION_RUNNING);
    // Tries the lock in practice as well: a third blocking list is refused while the second holds
    // it.
    third->Execute();
    EXPECT_FALSE(third->actionsList->isExecuting);
}

TEST_F(ActionsTest, SecondStartWhileRunningIsIgnoredEvenWithAnotherTarget) {
    engine::GameObject* go = engine::GameObject::Create("List");
    StepAction* step = Step(go, "s", false);
    // Keeps the routine busy for a few frames, so the second start meets a running list.
    step->waitFrames = 3;
    auto* a = go->AddComponent<Actions>();
    a->actionsList->actions = {step};
    engine::GameObject* one = engine::GameObject::Create("One");
    engine::GameObject* two = engine::GameObject::Create("Two");
    std::vector<engine::GameObject*> starts;
    a->onExecute.AddListener([&](engine::GameObject* target) { starts.push_back(target); });
    a->Execute(one, {engine::Value(1), engine::Value("x")});
    // The refused start must leave the running one untouched: no second onExecute, and the target
    // and both parameters stay as first given.
    a->ExecuteWithTarget(two);
    EXPECT_EQ(starts, std::vector<engine::GameObject*>{one});
    EXPECT_EQ(Trace(), Strings{"s"});
    EXPECT_EQ(step->lastTarget.Get(), one);
    EXPECT_EQ(step->lastParameterCount, 2u);
    StepUntil([&] { return !a->actionsList->isExecuting; });
    a->ExecuteWithTarget(two);  // idle again: this start counts
    EXPECT_EQ(starts, (std::vector<engine::GameObject*>{one, two}));
    EXPECT_EQ(step->lastTarget.Get(), two);
    // Parameters belong to one start; the two given earlier must not turn up in this one.
    EXPECT_EQ(step->lastParameterCount, 0u);
}

TEST_F(ActionsTest, RoutineThatYieldsNothingAbandonsTheRun) {
    engine::GameObject* go = engine::GameObject::Create("List");
    StepAction* silent = Step(go, "silent", false);
    silent->yieldNothing = true;
    StepAction* none = Step(go, "none", false);
    none->results = {engine::Value()};
    for (StepAction* culprit : {silent, none}) {
        SCOPED_TRACE(culprit->label);
        Trace().clear();
        auto* a = go->AddComponent<Actions>();
        a->actionsList->actions = {Step(go, "first"), culprit, Step(go, "after")};
        int done = 0;
        a->onFinish.AddListener([&] { ++done; });
        engine::LogCapture log;
        a->Execute();
        for (int i = 0; i < 5; ++i) engine.Step(0.02);
        EXPECT_EQ(done, 0);  // no closing steps, no callback
        // ... but not without a word: one warning naming the list and the action.
        auto warnings = log.Messages(engine::LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Action list 'List' abandoned at action 1 (StepAction)"), std::string::npos)
            << warnings[0];
        EXPECT_TRUE(a->actionsList->isExecuting);
        EXPECT_EQ(a->actionsList->executingIndex, 1);
        a->Execute();  // the list stays "running" for good: further starts are ignored
        EXPECT_EQ(Trace(), (Strings{"first", culprit->label}));
    }
}

// The nesting bound counts starts inside one call only: a list that starts itself again from
// its own run once per frame goes on for as long as the game runs.
TEST_F(ActionsTest, AListThatRestartsItselfEveryFrameKeepsRunning) {
    engine::GameObject* go = engine::GameObject::Create("Ticker");
    StepAction* tick = Step(go, "tick", false);
    tick->waitFrames = 1;
    auto* a = go->AddComponent<Actions>();
    a->actionsList->actions = {tick, Step(go, "again")};
    auto* again = go->AddComponent<ActionActions>();
    again->actions = a;
    a->actionsList->actions.emplace_back(again);
    engine::LogCapture log;
    a->Execute();
    for (int i = 0; i < 3 * IActionsList::MAX_NESTED_STARTS; ++i) engine.Step(0.02);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_GT(std::count(Trace().begin(), Trace().end(), "again"), IActionsList::MAX_NESTED_STARTS);
}

TEST_F(ActionsTest, ActionActionsWaitsForTheListAndGoesOnWhenItsActionsIsDestroyed) {
    engine::GameObject* innerGo = engine::GameObject::Create("Inner");
    auto* innerWait = innerGo->AddComponent<ActionWait>();
    // Ten seconds is far longer than the frames stepped here, so the outer list can go on only
    // because the inner object was destroyed.
    innerWait->waitTime = 10;
    auto* inner = innerGo->AddComponent<Actions>();
    inner->actionsList->actions = {Step(innerGo, "inner"), innerWait};
    int innerEvents = 0;
    inner->onExecute.AddListener([&](engine::GameObject*) { ++innerEvents; });

    engine::GameObject* outerGo = engine::GameObject::Create("Outer");
    auto* call = outerGo->AddComponent<ActionActions>();
    call->actions = inner;
    // Makes the outer list hold at this entry until the inner list is done.
    call->waitToFinish = true;
    auto* outer = outerGo->AddComponent<Actions>();
    outer->actionsList->actions = {call, Step(outerGo, "after")};

    outer->Execute();
    for (int i = 0; i < 5; ++i) engine.Step(0.02);
    EXPECT_EQ(Trace(), Strings{"inner"});
    EXPECT_EQ(innerEvents, 0);  // started past Actions.Execute: no events
    engine::Object::Destroy(innerGo);
    engine.Step(0.02);  // destroyed at the end of this frame
    int frames = StepUntil([&] { return Trace().size() == 2; }, 10);
    EXPECT_EQ(Trace(), (Strings{"inner", "after"}));
    EXPECT_LE(frames, 2);  // the wait ends on the next frame, its result one frame later
}

// Runs the same pair of lists twice to show that a stop leaves nothing behind in the calling
// action that would cut the second wait short.
TEST_F(ActionsTest, ActionActionsRunsNormallyAfterAStopInterruptedIt) {
    engine::GameObject* innerGo = engine::GameObject::Create("Inner");
    auto* innerWait = innerGo->AddComponent<ActionWait>();
    innerWait->waitTime = 0.1f;
    auto* inner = innerGo->AddComponent<Actions>();
    inner->actionsList->actions = {Step(innerGo, "inner"), innerWait};

    engine::GameObject* outerGo = engine::GameObject::Create("Outer");
    auto* call = outerGo->AddComponent<ActionActions>();
    call->actions = inner;
    call->waitToFinish = true;
    auto* outer = outerGo->AddComponent<Actions>();
    outer->actionsList->actions = {call, Step(outerGo, "after")};
    int outerDone = 0;
    outer->onFinish.AddListener([&] { ++outerDone; });

    outer->Execute();
    engine.Step(0.02);
    outer->Stop();  // stops the ActionActions, which stops the inner list
    // Waits for both lists, since the outer and the inner one need not close on the same frame.
    StepUntil([&] { return outerDone == 1 && !inner->actionsList->isExecuting; }, 10);
    EXPECT_EQ(outerDone, 1);
    EXPECT_FALSE(inner->actionsList->isExecuting);
    // "after" is missing because the stop ended the outer list at its first entry.
    EXPECT_EQ(Trace(), Strings{"inner"});

    Trace().clear();
    outer->Execute();
    // Four frames are 0.08 s, less than the inner wait of 0.1 s, so "after" must not have run yet.
    for (int i = 0; i < 4; ++i) engine.Step(0.02);
    EXPECT_EQ(Trace(), Strings{"inner"});  // still waiting for the inner list
    StepUntil([&] { return outerDone == 2; }, 20);
    EXPECT_EQ(Trace(), (Strings{"inner", "after"}));
    EXPECT_FALSE(inner->actionsList->isExecuting);
}

TEST_F(ActionsTest, CancelActionsCancelsOrStopsAnotherList) {
    for (bool immediately : {false, true}) {
        SCOPED_TRACE(immediately ? "stop" : "cancel");
        Trace().clear();
        engine::GameObject* go = engine::GameObject::Create("Victim");
        auto* wait = go->AddComponent<ActionWait>();
        // Half a second is 25 frames of 0.02 s, which puts a cancelled run well apart from a
        // stopped one.
        wait->waitTime = 0.5f;
        auto* victim = go->AddComponent<Actions>();
        victim->actionsList->actions = {wait, Step(go, "victim after")};
        int victimDone = 0;
        victim->onFinish.AddListener([&] { ++victimDone; });

        engine::GameObject* other = engine::GameObject::Create("Canceller");
        auto* cancel = other->AddComponent<ActionCancelActions>();
        cancel->actions = victim;
        cancel->stopImmidiately = immediately;
        Actions* canceller = MakeActions("CancellerList", {cancel, Step(other, "canceller after")});

        victim->Execute();
        engine.Step(0.02);
        // The victim has had one frame and is inside its wait. The canceller's list is instant, so
        // its second step is already in the trace when this call returns.
        canceller->Execute();
        EXPECT_EQ(Trace(), Strings{"canceller after"});  // instant: the canceller goes on
        int frames = StepUntil([&] { return victimDone > 0; }, 60);
        EXPECT_EQ(victimDone, 1);
        // A stopped wait yields on one frame and the list closes on the next, hence two. A
        // cancelled one still runs its remaining time, so at least 20 frames pass.
        if (immediately) EXPECT_LE(frames, 2);
        else EXPECT_GE(frames, 20);  // the wait ran its time
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "victim after"), 0);
    }
    // An unset source does nothing and the list goes on.
    engine::GameObject* go = engine::GameObject::Create("Nothing");
    // `actions` is left null on this ActionCancelActions.
    Actions* a = MakeActions("NothingList", {go->AddComponent<ActionCancelActions>(), Step(go, "on")});
    a->Execute();
    EXPECT_EQ(Trace().back(), "on");
}

// The run lives on the routine host: destroying the object that holds the list lets the
// current action finish, skips the destroyed ones and still closes the run.
TEST_F(ActionsTest, RunOutlivesTheObjectHoldingItsList) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    engine::GameObject* elsewhere = engine::GameObject::Create("Elsewhere");
    auto* wait = holder->AddComponent<ActionWait>();
    wait->waitTime = 0.1f;
    auto* a = holder->AddComponent<Actions>();
    // The closing step would destroy the holder, which by then is already gone, so this also
    // exercises the skip of that second destroy.
    a->destroyAfterFinishing = true;
    // The last action sits on another object, so it is the one left to run once the holder's own
    // actions are gone.
    a->actionsList->actions = {wait, Step(holder, "skipped"), Step(elsewhere, "elsewhere")};
    int done = 0;
    a->onFinish.AddListener([&] { ++done; });
    a->Execute();
    engine.Step(0.02);
    engine::Object::Destroy(holder);
    engine.Step(0.02);
    ASSERT_EQ(engine::GameObject::Find("Holder"), nullptr);
    StepUntil([&] { return done > 0; }, 20);
    EXPECT_EQ(done, 1);
    // "skipped" went with the holder; the list passes over it as it does over an empty entry.
    EXPECT_EQ(Trace(), Strings{"elsewhere"});
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);  // no second destroy of the gone object
    EXPECT_NE(CoroutinesManager::Existing(), nullptr);
}

TEST_F(ActionsTest, DestroyAfterFinishingDestroysTheOwnObject) {
    engine::GameObject* go = engine::GameObject::Create("OneShot");
    // The Ref turns false once the object is destroyed, so it can be tested afterwards where the
    // raw pointer must not be used.
    engine::Ref<engine::GameObject> ref(go);
    auto* a = go->AddComponent<Actions>();
    a->destroyAfterFinishing = true;
    a->actionsList->actions = {Step(go, "a")};
    a->Execute();
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    engine.Step(0.02);
    EXPECT_FALSE(ref);
}

TEST_F(ActionsTest, ListsRunOnThePersistentRoutineHost) {
    Actions* a = MakeActions("List", {});
    // Even an empty list, which ends inside this call, is enough for the host to exist afterwards.
    a->Execute();
    CoroutinesManager* host = CoroutinesManager::Existing();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name, "Orvane.Core.CoroutinesManager(singleton)");
    // In the persistent scene the host does not depend on the scene of the list's object, so
    // unloading that scene does not take running lists with it.
    EXPECT_TRUE(host->gameObject()->scene()->isPersistent());
}

}  // namespace
