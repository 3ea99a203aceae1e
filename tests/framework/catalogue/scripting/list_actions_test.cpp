// Tests of the list actions: adding, removing, clearing, the iterator, picking the nearest or
// farthest element, and looping over a list with an action list or a Conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "framework/catalogue/flow_actions.h"
#include "framework/catalogue/scripting/action_list_variable_loop.h"
#include "framework/catalogue/scripting/list_actions.h"
#include "framework/core/conditions.h"
#include "tests/framework/catalogue/scripting/scripting_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace scripting_fixtures;
using Orvane::Core::ActionArray;
using Orvane::Core::Actions;
using Orvane::Core::IAction;
using Orvane::Core::TargetGameObject;
using variables_fixtures::DataType;
using variables_fixtures::EventRecorder;
using Position = ListVariables::Position;

// The one record shared by all recorders in this program. It outlives each test, so the fixture
// empties it on construction, and tests that run several rounds clear it in between.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// Writes the name of its invoker into Seen().
class RecordInvoker : public IAction {
    ENGINE_OBJECT(RecordInvoker, IAction)
public:
    using IAction::InstantExecute;
    // Returning true ends the action within its start, so the entry is written at once and the
    // action list can go on without waiting a frame. A null target is recorded as "(none)", which
    // keeps a run without an invoker visible.
    bool InstantExecute(engine::GameObject* target, const ActionArray&, int) override {
        Seen().push_back(target ? target->name : "(none)");
        return true;
    }
};

ENGINE_DEFINE_TYPE(RecordInvoker, "Tests.Variables.RecordInvoker") {}

class ListActionsTest : public ScriptingTest {
protected:
    // Without this, names left by an earlier test in the same process would show up in the next
    // one's expectations.
    ListActionsTest() { Seen().clear(); }

    // A list of scene objects with these names, past its first frame (which rebuilds it).
    ListVariables* ObjectList(const std::vector<std::string>& names) {
        std::vector<engine::Value> objects;
        for (const std::string& name : names) objects.emplace_back(engine::GameObject::Create(name));
        ListVariables* list = MakeList("List", DataType::GameObject, objects);
        Step();
        return list;
    }
    static std::vector<std::string> Names(ListVariables* list) {
        std::vector<std::string> names;
        // Goes through count(), so an element that yields a null object still takes a place in the
        // result, as "(none)", instead of shortening it.
        for (int i = 0; i < list->count(); ++i) {
            auto* object = list->Get(i)->Get<engine::GameObject*>();
            names.push_back(object ? object->name : "(none)");
        }
        return names;
    }
    static engine::GameObject* Element(ListVariables* list, int i) { return list->Get(i)->Get<engine::GameObject*>(); }

    // An action list that records each invoker and then waits `wait` seconds.
    Actions* Body(float wait) {
        auto* go = engine::GameObject::Create("Body");
        auto* actions = go->AddComponent<Actions>();
        // The recorder comes before the wait, so a name appears as soon as a run starts. A test
        // can then tell that a run has begun while its wait is still going on.
        actions->actionsList->actions.emplace_back(go->AddComponent<RecordInvoker>());
        auto* pause = go->AddComponent<Orvane::Core::ActionWait>();
        pause->waitTime = wait;
        actions->actionsList->actions.emplace_back(pause);
        return actions;
    }
    // An action list that only records, so each run ends inside its start.
    Actions* InstantBody() {
        auto* go = engine::GameObject::Create("InstantBody");
        auto* actions = go->AddComponent<Actions>();
        actions->actionsList->actions.emplace_back(go->AddComponent<RecordInvoker>());
        return actions;
    }
};

TEST_F(ListActionsTest, AddPushesTheItemAtTheSelectedPosition) {
    ListVariables* list = ObjectList({"A", "B"});
    auto* invoker = engine::GameObject::Create("New");
    auto* add = Make<ActionListVariableAdd>();
    add->listVariables.targetObject = list->gameObject();
    // The pushed item is whatever object the action runs for, so the invoker given to Run decides
    // what is added, and a null invoker means there is no item.
    add->item = TargetGameObject(TargetGameObject::Target::Invoker);
    struct Case {
        Position select;
        int index;
        std::vector<std::string> expected;
    };
    // With the list at A, B, index 1 puts the new object before B. Index 99 ends up at the end and
    // -5 at the front, so a position outside the list still adds the item.
    const Case cases[] = {
        {Position::First, 0, {"New", "A", "B"}},  {Position::Last, 0, {"A", "B", "New"}},
        {Position::Index, 1, {"A", "New", "B"}},  {Position::Index, 99, {"A", "B", "New"}},  // clamped into the list
        {Position::Index, -5, {"New", "A", "B"}},
    };
    for (const Case& c : cases) {
        // Rebuilds the list as A, B before each case. Otherwise the object pushed by the case
        // before would still be in it and shift the expected positions.
        list->RequireInit(true);
        add->listVariables.select = c.select;
        add->listVariables.index = c.index;
        Run(add, invoker);
        EXPECT_EQ(Names(list), c.expected);
    }
    // Nothing to add, or no list: nothing happens.
    list->RequireInit(true);
    // The invoker is the item here, so running without one leaves nothing to push.
    Run(add, nullptr);
    // This object has no ListVariables component, so now there is an item but no list to put it
    // in.
    add->listVariables.targetObject = invoker;
    Run(add, invoker);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ListActionsTest, RemoveTakesTheSelectedElementAndIgnoresPositionsOutside) {
    ListVariables* list = ObjectList({"A", "B", "C"});
    EventRecorder events(list);
    events.List(list->gameObject());
    auto* remove = Make<ActionListVariableRemove>();
    remove->listVariables.targetObject = list->gameObject();
    remove->listVariables.select = Position::Last;
    Run(remove);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
    remove->listVariables.select = Position::Index;
    // The list holds two elements by now, so 2 is the first index past the end. Unlike adding,
    // removing doesn't clamp: a clamped 2 would have taken B away.
    for (int outside : {2, -1, 1000}) {
        remove->listVariables.index = outside;
        Run(remove);
    }
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
    remove->listVariables.select = Position::First;
    Run(remove);
    Run(remove);
    Run(remove);  // empty by now: nothing, no event
    EXPECT_EQ(list->count(), 0);
    // One event each for C, A and B. The three positions outside and the removal from the empty
    // list add none, although the actions ran.
    EXPECT_EQ(events.seen.size(), 3u);
}

TEST_F(ListActionsTest, ClearRemovesEverythingOrOnlyTheEmptyElements) {
    ListVariables* list = ObjectList({"A", "B", "C"});
    // Destroys only the object behind the middle element, which gives ClearEmpty one element to
    // find between two live ones. A and C must keep their order.
    engine::Object::DestroyImmediate(Element(list, 1));
    auto* clear = Make<ActionListVariableClear>();
    clear->listVariables.targetObject = list->gameObject();
    clear->clear = ActionListVariableClear::ClearType::ClearEmpty;
    Run(clear);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "C"}));

    clear->clear = static_cast<ActionListVariableClear::ClearType>(5);  // unknown: nothing
    Run(clear);
    EXPECT_EQ(list->count(), 2);

    // The recorder is attached only now, so the removal made by ClearEmpty above isn't among the
    // events compared below.
    EventRecorder events(list);
    events.List(list->gameObject());
    clear->clear = ActionListVariableClear::ClearType::ClearAll;
    Run(clear);
    EXPECT_EQ(list->count(), 0);
    // Last to first, each removal with its own event.
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"remove 0 C (GameObject) -> null", "remove 0 A (GameObject) -> null"}));
}

TEST_F(ListActionsTest, ClearCopesWithListenersThatChangeTheList) {
    ListVariables* list = ObjectList({"A", "B", "C", "D"});
    // Each removal takes one more element away: the walk must not step outside the list.
    VariablesManager::events.StartListenListRmv(
        list, [list](int, const engine::Value&, const engine::Value&) { list->Remove(Position::First); },
        list->gameObject());
    auto* clear = Make<ActionListVariableClear>();
    clear->listVariables.targetObject = list->gameObject();
    Run(clear);
    EXPECT_EQ(list->count(), 0);
    // An access outside the list that ended in a logged exception could still leave the list
    // empty, so the count alone wouldn't be enough.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(ListActionsTest, TheIteratorIsMovedFromAndWrittenToAVariable) {
    ListVariables* list = ObjectList({"A", "B", "C"});
    AddGlobal("Pointer", DataType::Number, 0.0f);
    auto* iterate = Make<ActionListVariableIterator>();
    iterate->listVariables.targetObject = list->gameObject();
    iterate->variable.global.name = "Pointer";

    list->SetInterator(2);
    // Starts with the direction from list to variable: the iterator at 2 has to replace the 0 that
    // Pointer was created with.
    iterate->operation = ActionListVariableIterator::Operation::IteratorToVariable;
    Run(iterate);
    EXPECT_EQ(Global("Pointer"), engine::Value(2.0f));

    iterate->operation = ActionListVariableIterator::Operation::VariableToIterator;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With three elements the valid positions are 0 to 2. 1.7 is truncated to 1, 10 is held at 2,
    // and -0.5 and NaN give 0. Casting NaN or 3e9 straight to int is undefined in C++, so these
    // two need a bounded conversion, and 3e9 must end at 2 like any other large value.
    for (auto [pointer, expected] :
         {std::pair{1.7f, 1}, std::pair{10.0f, 2}, std::pair{-0.5f, 0}, std::pair{nan, 0}, std::pair{3e9f, 2}}) {
        iterate->pointer.value = pointer;
        Run(iterate);
        EXPECT_EQ(list->iterator(), expected) << pointer;
    }
}

TEST_F(ListActionsTest, SelectPicksTheNearestOrFarthestObject) {
    ListVariables* list = ObjectList({"Far", "Near", "AlsoNear", "Mid"});
    // Measured from the zero point the distances are 10, 2, 2 and 5. Near and AlsoNear tie, and
    // the expected result is the one that comes first in the list.
    const engine::Vector3 positions[] = {{10, 0, 0}, {0, 0, 2}, {-2, 0, 0}, {5, 0, 0}};
    // The positions are set before the push below, because an element inserted at the front moves
    // each of these indices up by one.
    for (int i = 0; i < 4; ++i) Element(list, i)->transform()->SetPosition(positions[i]);
    // An element whose object is gone is passed over.
    auto* gone = engine::GameObject::Create("Gone");
    // Placed first, so the dead element is the first one the selection meets: it must neither
    // become the starting candidate nor end the search.
    list->Push(gone, Position::First);
    engine::Object::DestroyImmediate(gone);
    AddGlobal("Picked", DataType::GameObject, engine::Value());
    // Passed as the invoker, this is the object that the distances are measured from.
    auto* player = engine::GameObject::Create("Origin");

    auto* select = Make<ActionListVariableSelect>();
    select->fromListVariables.targetObject = list->gameObject();
    select->assignToVariable.global.name = "Picked";
    for (auto [mode, expected] : {std::pair{ActionListVariableSelect::Select::Nearest, "Near"},
                                  std::pair{ActionListVariableSelect::Select::Farthest, "Far"}}) {
        select->select = mode;
        Run(select, player);
        auto* picked = Global("Picked").Get<engine::GameObject*>();
        // A fatal assertion, as the next line reads the name through the pointer.
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->name, expected);
    }
    // Nothing to measure from: nothing written.
    VariablesManager::SetGlobal("Picked", engine::Value());
    // The variable was emptied just before, because it still held Far from the last round and a
    // wrong write of the same object would have gone unnoticed.
    Run(select, nullptr);
    EXPECT_TRUE(Global("Picked").IsNone());
}

// ---- the loop -----------------------------------------------------------------------------

TEST_F(ListActionsTest, LoopRunsTheActionsForEachObjectWaitingForEachRun) {
    ListVariables* list = ObjectList({"A", "B", "C"});
    // The destroyed element lies between two live ones, so the loop has to step over it and still
    // reach C.
    engine::Object::DestroyImmediate(Element(list, 1));
    auto* loop = Make<ActionListVariableLoop>();
    loop->listVariables.targetObject = list->gameObject();
    loop->actions = Body(0.1f);
    // One frame is shorter than the 0.1 second wait in the body, so the loop is caught while A's
    // run is still going.
    Run(loop, nullptr, 1);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"A"}));  // waiting for A's run
    Step(20);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"A", "C"}));  // the destroyed one was skipped
    // The outer list must be finished too: a loop that waited for a run of the destroyed element
    // would leave it executing.
    EXPECT_FALSE(loop->GetComponent<Actions>()->actionsList->isExecuting);
}

TEST_F(ListActionsTest, LoopOverAnEmptyOrMissingListEndsAtOnceAndTheRunGoesOn) {
    ListVariables* empty = ObjectList({});
    // The same expectations hold for a list with no elements and for no target object. The cast
    // gives both entries one type, which the braced list needs.
    for (engine::GameObject* target : {empty->gameObject(), static_cast<engine::GameObject*>(nullptr)}) {
        Seen().clear();
        auto* go = engine::GameObject::Create("Script");
        auto* actions = go->AddComponent<Actions>();
        auto* loop = go->AddComponent<ActionListVariableLoop>();
        loop->listVariables.targetObject = target;
        loop->actions = Body(0);
        // The recorder comes second in the same list, so its entry proves that the loop ended and
        // passed control on. It writes "(none)" because Execute is called without a target.
        actions->actionsList->actions = {engine::Ref<IAction>(loop),
                                         engine::Ref<IAction>(go->AddComponent<RecordInvoker>())};
        actions->Execute();
        Step();
        EXPECT_EQ(Seen(), (std::vector<std::string>{"(none)"}));  // only the action after the loop
        EXPECT_FALSE(actions->actionsList->isExecuting);
    }
}

TEST_F(ListActionsTest, LoopWithConditionsInteractsForEveryObjectWithoutWaiting) {
    ListVariables* list = ObjectList({"A", "B", "C"});
    auto* holder = engine::GameObject::Create("Branch");
    auto* conditions = holder->AddComponent<Orvane::Core::Conditions>();
    // There are no clauses, so each interaction falls through to the default actions, which record
    // the element that was passed as the invoker.
    conditions->defaultActions = InstantBody();
    AddGlobal("Branch", DataType::GameObject, holder);

    auto* loop = Make<ActionListVariableLoop>();
    loop->listVariables.targetObject = list->gameObject();
    for (auto source :
         {ActionListVariableLoop::Source::Conditions, ActionListVariableLoop::Source::VariableWithConditions}) {
        Seen().clear();
        loop->source = source;
        // In the second round the direct reference is null, so the Conditions can only be found
        // through the object held by the Branch variable.
        loop->conditions = source == ActionListVariableLoop::Source::Conditions ? conditions : nullptr;
        loop->variable.global.name = "Branch";
        // With zero frames stepped, all the names have to be recorded before Run returns. A loop
        // that waited for each interaction would show only A.
        Run(loop, nullptr, 0);
        // All three within the start of the loop: nothing is waited for.
        EXPECT_EQ(Seen(), (std::vector<std::string>{"A", "B", "C"}));
        Step();  // the loop's own run ends on the next frame
    }
}

TEST_F(ListActionsTest, LoopFindsTheActionsOnTheObjectAVariableHolds) {
    ListVariables* list = ObjectList({"A", "B"});
    Actions* body = Body(0);
    // The variable holds the object, not the component, so the loop has to look up the Actions on
    // it at run time.
    AddGlobal("Body", DataType::GameObject, body->gameObject());
    auto* loop = Make<ActionListVariableLoop>();
    loop->listVariables.targetObject = list->gameObject();
    loop->source = ActionListVariableLoop::Source::VariableWithActions;
    loop->variable.global.name = "Body";
    Run(loop, nullptr, 10);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"A", "B"}));
    // A variable that holds no object: nothing runs and the list goes on.
    Seen().clear();
    // The loop's settings stay the same and only the value is emptied, so the missing actions are
    // noticed during the run, not when the loop is set up.
    VariablesManager::SetGlobal("Body", engine::Value());
    Run(loop, nullptr, 2);
    EXPECT_TRUE(Seen().empty());
    // With no run to wait for, the loop must not stay pending: two frames are enough for it to go
    // through both elements and finish.
    EXPECT_FALSE(loop->GetComponent<Actions>()->actionsList->isExecuting);
}

TEST_F(ListActionsTest, AStoppedLoopEndsAndTheNextRunGoesThroughTheWholeList) {
    ListVariables* list = ObjectList({"A", "B", "C"});
    auto* loop = Make<ActionListVariableLoop>();
    loop->listVariables.targetObject = list->gameObject();
    loop->actions = Body(0.1f);
    // Added before the first Run, which looks for an Actions component on the loop's object and
    // uses this one. That gives the test a handle for stopping the very list that runs the loop.
    Actions* outer = loop->gameObject()->AddComponent<Actions>();
    Run(loop, nullptr, 1);
    outer->Stop();
    // 20 frames were enough for the loop above to get through its waits, so if the stop had
    // failed, B would have been recorded by now.
    Step(20);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(outer->actionsList->isExecuting);

    Seen().clear();
    // Runs the same loop component again, so neither a stop mark nor a position from the
    // interrupted run may carry over: starting at B, or ending at once, would fail here.
    Run(loop, nullptr, 30);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
