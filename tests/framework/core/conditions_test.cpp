// Conditions and clauses: which clause runs, what is tested and in which order, the default
// actions, the routine form, the core conditions, ActionConditions and trigger items.
#include <gtest/gtest.h>

#include "core_fixtures.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialization/scene_file.h"
#include "framework/catalogue/core_conditions.h"
#include "framework/catalogue/flow_actions.h"
#include "framework/core/clause.h"
#include "framework/core/conditions.h"
#include "framework/core/coroutines_manager.h"
#include "framework/core/iconditions_list.h"
#include "framework/core/trigger.h"
#include "framework/variables/local_variables.h"

using namespace Orvane::Core;
using fixtures::StepAction;
using fixtures::Trace;
using Strings = std::vector<std::string>;

namespace conditions_test {

// Records every evaluation (its label and the parameter count) and answers `answer`.
class ProbeCondition : public ICondition {
    ENGINE_OBJECT(ProbeCondition, ICondition)
public:
    using ICondition::Check;
    std::string label;
    bool answer = true;
    // Holds the target of the latest Check. It stays null both when the probe was never asked and
    // when it was asked without a target, so tests read it together with the trace.
    engine::Ref<engine::GameObject> lastTarget;

    // Hands over label and answer but leaves out lastTarget, which is a result of running and not
    // part of how the probe is set up.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("label", label);
        v("answer", answer);
    }

    // The entry is pushed before the answer is returned, so a failing probe leaves a trace too.
    // The number shows how many parameters reached this point: label "a" asked with one value
    // gives "test a 1".
    bool Check(engine::GameObject* target, const Parameters& parameters) override {
        Trace().push_back("test " + label + " " + std::to_string(parameters.size()));
        lastTarget = target;
        return answer;
    }
};
ENGINE_DEFINE_TYPE(ProbeCondition, "Tests.Core.ProbeCondition") {}

namespace {

class ConditionsTest : public fixtures::RuntimeTest {
protected:
    // Several probes may sit on the same object. The tests then tell them apart by label, not by
    // owner.
    ProbeCondition* Probe(engine::GameObject* on, const std::string& label, bool answer) {
        auto* p = on->AddComponent<ProbeCondition>();
        p->label = label;
        p->answer = answer;
        return p;
    }
    // A clause on its own object, whose events are traced; `actions` may be none.
    Clause* MakeClause(const std::string& label, const std::vector<ICondition*>& conditions, Actions* actions) {
        engine::GameObject* go = engine::GameObject::Create("Clause " + label);
        auto* clause = go->AddComponent<Clause>();
        // The list component is added even when no conditions are given, so an empty vector means
        // an empty list here. A test that needs an unset list has to clear conditionsList itself.
        auto* list = go->AddComponent<IConditionsList>();
        for (ICondition* c : conditions) list->conditions.emplace_back(c);
        clause->conditionsList = list;
        clause->actions = actions;
        // The label is captured by value because the listener outlives this call. The entry comes
        // before those of the clause's probes, so the trace shows where each clause's tests begin.
        clause->onCheckConditions.AddListener([label] { Trace().push_back("check " + label); });
        // Traced when the clause hands over to its actions. It does not prove that they started:
        // an Actions that is already running or is blocked still leaves "execute" in the trace.
        clause->onExecuteActions.AddListener([label] { Trace().push_back("execute " + label); });
        return clause;
    }
    // The single step carries the same label as the list, so an entry equal to that label means
    // the list really started. Pass instant as false to get a step that runs as a routine and can
    // be given waitFrames.
    Actions* ListOf(const std::string& label, bool instant = true) {
        engine::GameObject* go = engine::GameObject::Create(label);
        return MakeActions(label, {Step(go, label, instant)});
    }
    // The order of the clauses is the order of the search. Null entries are accepted and become
    // empty references, which the test for missing clauses relies on.
    Conditions* MakeConditions(const std::vector<Clause*>& clauses, Actions* defaults = nullptr) {
        auto* conditions = engine::GameObject::Create("Conditions")->AddComponent<Conditions>();
        for (Clause* c : clauses) conditions->clauses.emplace_back(c);
        conditions->defaultActions = defaults;
        conditions->onInteract.AddListener([] { Trace().push_back("interact"); });
        return conditions;
    }
};

// Covers three kinds of entry that must leave no trace: an empty reference, a condition destroyed
// after it was listed, and one placed behind the first failure.
TEST_F(ConditionsTest, ListStopsAtTheFirstFailureAndSkipsMissingEntries) {
    engine::GameObject* go = engine::GameObject::Create("L");
    auto* list = go->AddComponent<IConditionsList>();
    EXPECT_TRUE(list->Check(nullptr, {}));  // an empty list holds

    ProbeCondition* gone = Probe(go, "gone", false);
    auto* pattern = go->AddComponent<ConditionPattern>();
    list->conditions = {engine::Ref<ICondition>(), Probe(go, "a", true), gone, Probe(go, "b", false), pattern};
    // Destroyed after the list was filled, so the list still holds a reference to it. The probe
    // would have answered false, so evaluating it would end the check early and add "test gone 1".
    engine::Object::DestroyImmediate(gone);
    EXPECT_FALSE(list->Check(nullptr, {engine::Value(1)}));
    EXPECT_EQ(Trace(), (Strings{"test a 1", "test b 1"}));
    // The pattern after the failing condition was not evaluated, so it has not moved on.
    EXPECT_EQ(pattern->patternIndex, 0);
}

TEST_F(ConditionsTest, PatternRepeatsAndReadsAnIndexPastTheEndModuloItsLength) {
    auto* pattern = engine::GameObject::Create("P")->AddComponent<ConditionPattern>();
    std::vector<bool> seen;
    // The default pattern is used here. Each check moves the index on by one and wraps round, so
    // the fifth check answers as the first did.
    for (int i = 0; i < 5; ++i) seen.push_back(pattern->Check(nullptr, {}));
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true}));

    using V = ConditionPattern::Value;
    pattern->pattern = {V::False, V::False, V::True};
    // With three entries, 5 modulo 3 is 2, which is True. The index then moves on from 2 and wraps
    // to 0, so the next check reads False and leaves 1.
    pattern->patternIndex = 5;  // reads index 2
    EXPECT_TRUE(pattern->Check());
    EXPECT_EQ(pattern->patternIndex, 0);
    EXPECT_FALSE(pattern->Check());
    EXPECT_EQ(pattern->patternIndex, 1);
    // An empty pattern has no length to take the modulo by. The check must answer false without
    // reading an entry, although patternIndex is still 1.
    pattern->pattern.clear();
    EXPECT_FALSE(pattern->Check());
}

// The third clause would hold as well, so its absence from the trace shows that the search ends at
// the first clause that holds and does not run every match.
TEST_F(ConditionsTest, ThreeClausesWhereTheSecondHolds) {
    engine::GameObject* go = engine::GameObject::Create("C");
    Actions* first = ListOf("first actions");
    Actions* second = ListOf("second actions");
    Actions* third = ListOf("third actions");
    Conditions* conditions = MakeConditions(
        {MakeClause("1", {Probe(go, "1", false)}, first), MakeClause("2", {Probe(go, "2", true)}, second),
         MakeClause("3", {Probe(go, "3", true)}, third)},
        ListOf("defaults"));
    engine::GameObject* invoker = engine::GameObject::Create("Invoker");
    conditions->Interact(invoker, {engine::Value(1), engine::Value(2)});
    // In "test 1 2" the first number is the probe's label and the second the parameter count. Both
    // interaction parameters reach the conditions of each clause that is tested.
    EXPECT_EQ(Trace(),
              (Strings{"interact", "check 1", "test 1 2", "check 2", "test 2 2", "execute 2", "second actions"}));
    // The list stores IAction references, so the entry is cast back to StepAction to read what its
    // start recorded. The invoker and both parameters must pass from the interaction through the
    // clause to the action.
    auto* step = second->actionsList->actions[0].As<StepAction>().Get();
    EXPECT_EQ(step->lastTarget.Get(), invoker);
    EXPECT_EQ(step->lastParameterCount, 2u);
}

TEST_F(ConditionsTest, ClauseThatHoldsEndsTheSearchEvenWithoutActions) {
    struct Case {
        std::string name;
        // A factory and not a finished clause, so that each case builds its objects inside the
        // loop, under its own scope message.
        std::function<Clause*()> first;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"empty list",
         [this] { return MakeClause("empty", {}, ListOf("empty actions")); },
         {"interact", "check empty", "execute empty", "empty actions"}},
        {"unset list",
         [this] {
             Clause* c = MakeClause("unset", {}, ListOf("unset actions"));
             // MakeClause always supplies a list, so it is removed here. A clause with no list
             // counts as holding, just like one whose list is empty.
             c->conditionsList = nullptr;
             return c;
         },
         {"interact", "check unset", "execute unset", "unset actions"}},
        // Holds, runs nothing, and neither the later clause nor the defaults run.
        {"no actions", [this] { return MakeClause("bare", {}, nullptr); }, {"interact", "check bare"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace().clear();
        engine::GameObject* go = engine::GameObject::Create("C");
        // The second clause and the defaults could both run, so either of them would show up in
        // the trace if the search went on past the first clause.
        Conditions* conditions = MakeConditions(
            {c.first(), MakeClause("later", {Probe(go, "later", true)}, ListOf("later actions"))}, ListOf("defaults"));
        conditions->Interact();
        EXPECT_EQ(Trace(), c.expected);
    }
}

TEST_F(ConditionsTest, MissingClausesAreSkippedAndDefaultsGetNoParameters) {
    engine::GameObject* go = engine::GameObject::Create("C");
    Clause* gone = MakeClause("gone", {}, ListOf("gone actions"));
    Actions* defaults = ListOf("defaults");
    Conditions* conditions =
        MakeConditions({nullptr, gone, MakeClause("no", {Probe(go, "no", false)}, ListOf("no actions"))}, defaults);
    // Only the Clause component is destroyed, after it was added to the conditions. Its empty list
    // would have held, so if it were still used it would win the search and "no" would never be
    // checked.
    engine::Object::DestroyImmediate(gone);
    conditions->Interact(nullptr, {engine::Value(7)});
    EXPECT_EQ(Trace(), (Strings{"interact", "check no", "test no 1", "defaults"}));
    // Zero is also the initial value of the counter, so this check counts only because the trace
    // above shows that the defaults started. The probe in the same interaction did see one
    // parameter.
    EXPECT_EQ(defaults->actionsList->actions[0].As<StepAction>().Get()->lastParameterCount, 0u);

    // Without clauses and defaults only the interaction is reported.
    Trace().clear();
    MakeConditions({})->Interact();
    EXPECT_EQ(Trace(), Strings{"interact"});
}

// Two rounds with the same expectations: first the chosen list is already running, then it is idle
// but held back by another blocking list. Interact must respect both states, and the routine form
// neither.
TEST_F(ConditionsTest, InteractRespectsRunningAndBlockedActionsWhileTheRoutineFormDoesNot) {
    engine::GameObject* go = engine::GameObject::Create("C");
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "running");
        Trace().clear();
        // The flag is static and shared by all Actions, so each round starts from a known value.
        Actions::IS_BLOCKING_ACTION_RUNNING = false;
        Actions* chosen = ListOf("chosen", false);
        chosen->actionsList->actions[0].As<StepAction>().Get()->waitFrames = 2;
        int starts = 0;
        chosen->onExecute.AddListener([&](engine::GameObject*) { ++starts; });
        Actions* other = nullptr;
        if (blocked) {
            // Only an Actions that does not run in the background takes part in blocking, so both
            // the chosen one and the other need this set to false.
            chosen->runInBackground = false;
            other = ListOf("other blocking", false);
            // Far longer than the few frames this round steps, so the other list is still blocking
            // during both forms of the interaction.
            other->actionsList->actions[0].As<StepAction>().Get()->waitFrames = 50;
            other->runInBackground = false;
            other->Execute();
        } else {
            chosen->Execute();
        }
        Conditions* conditions = MakeConditions({MakeClause("c", {Probe(go, "c", true)}, chosen)});
        // Drops the entry left by the list that was started as preparation, so what follows comes
        // from the interaction alone.
        Trace().clear();
        conditions->Interact();
        EXPECT_EQ(Trace(), (Strings{"interact", "check c", "test c 0", "execute c"}));  // nothing started
        EXPECT_EQ(starts, blocked ? 0 : 1);

        // The routine form starts the list anyway, without events, and ends with that run.
        Trace().clear();
        // The routine runs up to its first wait inside StartCoroutine, which is why the trace can
        // be checked before any frame is stepped.
        engine::Coroutine routine = CoroutinesManager::Instance()->StartCoroutine(conditions->InteractCoroutine(go));
        EXPECT_EQ(Trace(), (Strings{"check c", "test c 0", "chosen"}));
        // The count is unchanged although the trace shows "chosen". The routine form runs the list
        // held by the Actions directly, so onExecute is not raised.
        EXPECT_EQ(starts, blocked ? 0 : 1);
        int frames = StepUntil([&] { return routine.IsDone(); });
        // The step waits 2 frames, and one more passes before the outer routine is done, which
        // makes 3.
        EXPECT_EQ(frames, 3);
        if (other) other->Stop();
    }
}

TEST_F(ConditionsTest, RoutineFormRunsTheDefaultsToTheirEnd) {
    engine::GameObject* go = engine::GameObject::Create("C");
    Actions* defaults = ListOf("defaults", false);
    // One waited frame keeps the list executing after StartCoroutine returns, so the state in the
    // middle of the run can be checked.
    defaults->actionsList->actions[0].As<StepAction>().Get()->waitFrames = 1;
    int finished = 0;
    defaults->onFinish.AddListener([&] { ++finished; });
    Conditions* conditions =
        MakeConditions({MakeClause("no", {Probe(go, "no", false)}, ListOf("no actions"))}, defaults);
    CoroutinesManager* host = CoroutinesManager::Instance();
    engine::Coroutine routine = host->StartCoroutine(conditions->InteractCoroutine(nullptr));
    EXPECT_EQ(Trace(), (Strings{"check no", "test no 0", "defaults"}));
    EXPECT_TRUE(defaults->actionsList->isExecuting);
    StepUntil([&] { return routine.IsDone(); });
    EXPECT_FALSE(defaults->actionsList->isExecuting);
    EXPECT_EQ(finished, 0);  // the list ran, not the Actions

    // Nothing to run: the routine ends within its first step.
    conditions->defaultActions = nullptr;
    // The one clause still fails and the defaults are now unset, so there is nothing to wait for.
    EXPECT_TRUE(host->StartCoroutine(conditions->InteractCoroutine(nullptr)).IsDone());
}

TEST_F(ConditionsTest, ObjectConditionsOnNothingOrSomething) {
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->SetTag("Enemy");
    engine::GameObject* inactive = engine::GameObject::Create("Hidden");
    inactive->SetActive(false);
    engine::GameObject* plain = engine::GameObject::Create("Plain");
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;

    engine::GameObject* host = engine::GameObject::Create("Conditions");
    auto* active = host->AddComponent<ConditionActiveObject>();
    auto* exists = host->AddComponent<ConditionExistsObject>();
    auto* tag = host->AddComponent<ConditionTag>();
    tag->conditionTag = "Enemy";
    auto* kinematic = host->AddComponent<ConditionRigidbody>();
    // Points all four conditions at the same object and collects their answers. The targets stay
    // set afterwards, and the checks further down depend on that.
    auto check = [&](engine::GameObject* target) {
        for (TargetGameObject* t : {&active->target, &exists->target, &tag->targetGameObject, &kinematic->target})
            t->gameObject = target;
        return std::vector<bool>{active->Check(nullptr, {}), exists->Check(nullptr, {}), tag->Check(nullptr, {}),
                                 kinematic->Check(nullptr, {})};
    };
    using B = std::vector<bool>;
    // Order: active, exists, tag, rigidbody.
    EXPECT_EQ(check(nullptr), (B{false, false, false, true}));
    // The crate is active, tagged and has a kinematic body, so all four hold. With no target at
    // all, the rigidbody condition is the one that still holds.
    EXPECT_EQ(check(crate), (B{true, true, true, true}));
    // An inactive object still exists. The rigidbody answer is false because there is a target but
    // it has no body, unlike the case without a target.
    EXPECT_EQ(check(inactive), (B{false, true, false, false}));
    EXPECT_EQ(check(plain), (B{true, true, false, false}));
    // The last call of the helper left the target on the plain object, so it is set back to the
    // one that has a body.
    kinematic->target.gameObject = crate;
    body->isKinematic = false;
    EXPECT_FALSE(kinematic->Check(nullptr, {}));
    kinematic->condition = ConditionRigidbody::Condition::IsSleeping;
    EXPECT_FALSE(kinematic->Check(nullptr, {}));  // a new dynamic body is awake
    body->Sleep();
    EXPECT_TRUE(kinematic->Check(nullptr, {}));
    body->WakeUp();
    EXPECT_FALSE(kinematic->Check(nullptr, {}));

    // The invoker kind reads the object the run is for.
    active->target.target = TargetGameObject::Target::Invoker;
    // The gameObject field still holds the active plain object from the helper. If that were read,
    // the next check, with a null invoker, would be true.
    EXPECT_TRUE(active->Check(crate, {}));
    EXPECT_FALSE(active->Check(nullptr, {}));
}

TEST_F(ConditionsTest, SceneLoadedByName) {
    auto* loaded = engine::GameObject::Create("C")->AddComponent<ConditionSceneLoaded>();
    EXPECT_FALSE(loaded->Check(nullptr, {}));  // no name
    // An assertion that ends the test, since the lookup by name below means nothing unless the
    // scene exists.
    ASSERT_NE(engine::SceneManager::CreateScene("Extra"), nullptr);
    loaded->sceneName = "Extra";
    EXPECT_TRUE(loaded->Check(nullptr, {}));
    loaded->sceneName = "Missing";
    EXPECT_FALSE(loaded->Check(nullptr, {}));
}

TEST_F(ConditionsTest, InputConditionsFollowTheFrameEdges) {
    engine::SimulatedInput input;
    // Input state is static, so whatever an earlier user left is cleared before the simulated
    // backend is attached.
    engine::Input::Reset();
    engine::Input::SetBackend(&input);
    // Each engine step now begins an input frame, which is where changes made on the backend
    // become the held, down and up states.
    engine.AddPhaseHook(engine::FramePhase::Input,
                        [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
    engine::GameObject* go = engine::GameObject::Create("C");
    auto* key = go->AddComponent<ConditionInputKey>();
    auto* mouse = go->AddComponent<ConditionInputMouse>();
    EXPECT_EQ(key->key, engine::KeyCode::Space);
    EXPECT_EQ(key->state, InputState::JustReleased);
    EXPECT_EQ(mouse->state, InputState::BeingPressed);
    // Matches button 1, which the loop below presses and releases.
    mouse->button = ConditionInputMouse::Button::RightButton;

    // Per frame: pressed before it? released before it? Then held / down / up for key and button.
    struct Frame {
        bool press, release;
        std::vector<bool> expected;
    };
    // A press gives held and down, the next frame held alone, a release up alone, and the last
    // frame nothing. The down and up edges therefore last exactly one frame.
    const std::vector<Frame> frames = {
        {true, false, {true, true, false}},
        {false, false, {true, false, false}},
        {false, true, {false, false, true}},
        {false, false, {false, false, false}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(::testing::Message() << "frame " << ++n);
        if (f.press) {
            input.PressKey(engine::KeyCode::Space);
            input.SetMouseButton(1, true);
        }
        if (f.release) {
            input.ReleaseKey(engine::KeyCode::Space);
            input.SetMouseButton(1, false);
        }
        // The changes must be made before the step so that its input phase picks them up. The
        // conditions are read after it, while that frame's state still stands.
        engine.Step(0.02);
        std::vector<bool> keyStates, mouseStates;
        // The same two components are switched through the three states within one frame. The
        // order must match that of the expected values.
        for (InputState s : {InputState::BeingPressed, InputState::JustPressed, InputState::JustReleased}) {
            key->state = s;
            mouse->state = s;
            keyStates.push_back(key->Check(nullptr, {}));
            mouseStates.push_back(mouse->Check(nullptr, {}));
        }
        EXPECT_EQ(keyStates, f.expected);
        EXPECT_EQ(mouseStates, f.expected);
    }
    // The backend is a local of this test, so it has to be detached before it goes out of scope.
    engine::Input::SetBackend(nullptr);
    engine::Input::Reset();
}

TEST_F(ConditionsTest, ActionConditionsAtOnceOrWaitingForTheChosenList) {
    engine::GameObject* go = engine::GameObject::Create("C");
    Actions* chosen = ListOf("chosen", false);
    // Long enough that the chosen list is still running when the outer list either goes on at once
    // or has to wait.
    chosen->actionsList->actions[0].As<StepAction>().Get()->waitFrames = 3;
    Conditions* conditions = MakeConditions({MakeClause("c", {Probe(go, "c", true)}, chosen)});

    // Both rounds share the same conditions and chosen list, so the first must let that list
    // finish before the second starts it again.
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waiting" : "at once");
        Trace().clear();
        engine::GameObject* runner = engine::GameObject::Create("Runner");
        auto* action = runner->AddComponent<ActionConditions>();
        action->conditions = conditions;
        action->waitToFinish = wait;
        Actions* list = MakeActions("List", {action, Step(runner, "after")});
        list->Execute(go, {engine::Value(5)});
        if (wait) {
            // Waiting uses the routine form, so there are no "interact" or "execute" entries. The
            // list was given one parameter, but the clause sees 0. The missing "after" shows that
            // the outer list is held.
            EXPECT_EQ(Trace(), (Strings{"check c", "test c 0", "chosen"}));
            StepUntil([&] { return !chosen->actionsList->isExecuting; });
            EXPECT_EQ(Trace().back(), "chosen");
            engine.Step(0.02);  // the list goes on once the nested run has ended
            EXPECT_EQ(Trace().back(), "after");
        } else {
            // Through Interact, with the run's target and no parameters; the list goes on at once.
            EXPECT_EQ(Trace(), (Strings{"interact", "check c", "test c 0", "execute c", "chosen", "after"}));
            StepUntil([&] { return !chosen->actionsList->isExecuting; });
        }
        EXPECT_FALSE(list->actionsList->isExecuting);
    }
}

TEST_F(ConditionsTest, ActionConditionsFindsTheConditionsHeldByAVariable) {
    // The register is static and outlives a single test, so old entries are cleared before the
    // lookup.
    Orvane::Variables::LocalVariables::REGISTER.clear();
    engine::GameObject* go = engine::GameObject::Create("C");
    Conditions* conditions = MakeConditions({MakeClause("c", {Probe(go, "c", true)}, ListOf("chosen"))});
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    auto* locals = holder->AddComponent<Orvane::Variables::LocalVariables>();
    auto* entry = holder->AddComponent<Orvane::Variables::MBVariable>();
    // The variable stores the object that carries the Conditions, not the component, so the action
    // has to find the component on it.
    entry->variable =
        Orvane::Variables::Variable("branch", Orvane::Variables::DataType::GameObject, conditions->gameObject(), false);
    locals->references.emplace_back(entry);

    auto* action = go->AddComponent<ActionConditions>();
    action->source = ActionConditions::Source::Variable;
    action->variable =
        Orvane::Variables::VariableProperty(Orvane::Variables::VariableProperty::GetVarType::LocalVariable);
    action->variable.local.name = "branch";
    // The variables are looked up on the object the action runs for. That makes the target passed
    // to InstantExecute decide whether "branch" is found.
    action->variable.local.targetType = Orvane::Variables::HelperLocalVariable::Target::Invoker;
    EXPECT_TRUE(action->InstantExecute(holder, {}, 0));
    EXPECT_EQ(Trace(), (Strings{"interact", "check c", "test c 0", "execute c", "chosen"}));

    // Nothing found: nothing happens and the list goes on.
    Trace().clear();
    // This object has no LocalVariables, so the lookup yields nothing. The result is still true,
    // the same as after a successful run.
    EXPECT_TRUE(action->InstantExecute(go, {}, 0));
    EXPECT_TRUE(Trace().empty());
}

TEST_F(ConditionsTest, TriggerRunsConditionsAndActionsItemsInOrder) {
    engine::GameObject* go = engine::GameObject::Create("T");
    auto* trigger = go->AddComponent<Trigger>();
    Conditions* conditions = MakeConditions({MakeClause("c", {Probe(go, "c", true)}, ListOf("clause actions"))});
    Trigger::Item unsetConditions;
    // The middle item has nothing assigned. It must be passed over without ending the run, so the
    // plain actions behind it still start.
    trigger->items = {Trigger::Item(conditions), unsetConditions, Trigger::Item(ListOf("plain actions"))};
    engine::GameObject* invoker = engine::GameObject::Create("Invoker");
    trigger->Execute(invoker, {engine::Value(3)});
    // The "interact" and "execute c" entries show that the item goes through Interact, and the 1
    // shows that the trigger's parameter is passed on.
    EXPECT_EQ(Trace(), (Strings{"interact", "check c", "test c 1", "execute c", "clause actions", "plain actions"}));
    EXPECT_EQ(go->GetComponent<ProbeCondition>()->lastTarget.Get(), invoker);
}

TEST_F(ConditionsTest, TriggerRunsAFreshCopyOfATemplateConditions) {
    // The object lives in the template scene and not in the active one, so the trigger has to
    // instantiate it before running it.
    engine::GameObject* tpl = engine::GameObject::CreateIn(engine.templateScene(), "Branch");
    auto* conditions = tpl->AddComponent<Conditions>();
    auto* clause = tpl->AddComponent<Clause>();
    auto* probe = tpl->AddComponent<ProbeCondition>();
    probe->label = "copy";
    auto* list = tpl->AddComponent<IConditionsList>();
    // Conditions, clause, list and probe all sit on one object. In a copy these references must
    // lead to the copy's own components, which the checks at the end confirm.
    list->conditions = {probe};
    clause->conditionsList = list;
    conditions->clauses = {clause};

    auto* trigger = engine::GameObject::Create("T")->AddComponent<Trigger>();
    trigger->items = {Trigger::Item(conditions)};
    trigger->Execute();
    trigger->Execute();
    // No event listeners are attached and the clause has no actions, so the two tests are the
    // whole trace, one for each execution.
    EXPECT_EQ(Trace(), (Strings{"test copy 0", "test copy 0"}));
    int copies = 0;
    for (engine::GameObject* o : engine::SceneManager::GetActiveScene()->GetAllGameObjects())
        if (o->name == "Branch(Clone)") {
            ++copies;
            // Each copy's own probe was asked and received a target, although Execute was called
            // without an invoker.
            EXPECT_NE(o->GetComponent<ProbeCondition>()->lastTarget.Get(), nullptr);
        }
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(probe->lastTarget.Get(), nullptr);  // the template itself never ran
}

// A scene file names every piece by its registered name and field names.
TEST_F(ConditionsTest, AuthoredSceneBranchesOnAClause) {
    // The object is tagged "Player", so the first clause fails on "Untagged". The second needs
    // both its conditions and holds, which leaves the defaults unused. The trigger item refers to
    // the Conditions by its id, 2, while the other pieces are nested in place.
    const char* SCENE = R"({
      "format": "busdefense-scene/1",
      "objects": [
        { "id": 1, "name": "Branch", "tag": "Player", "components": [
          { "type": "Trigger", "items": [ { "option": 0, "conditions": { "ref": 2 } } ] },
          { "type": "Conditions", "id": 2,
            "clauses": [
              { "type": "Clause", "description": "untagged",
                "conditionsList": { "type": "IConditionsList", "conditions": [
                  { "type": "ConditionTag", "targetGameObject": { "target": 2 }, "conditionTag": "Untagged" } ] },
                "actions": { "type": "Actions", "actionsList": { "type": "IActionsList", "actions": [
                  { "type": "ActionDebugMessage", "message": "untagged" } ] } } },
              { "type": "Clause", "description": "player",
                "conditionsList": { "type": "IConditionsList", "conditions": [
                  { "type": "ConditionSimple", "satisfied": true },
                  { "type": "ConditionTag", "targetGameObject": { "target": 2 }, "conditionTag": "Player" } ] },
                "actions": { "type": "Actions", "actionsList": { "type": "IActionsList", "actions": [
                  { "type": "ActionDebugMessage", "message": "player" } ] } } } ],
            "defaultActions": { "type": "Actions", "actionsList": { "type": "IActionsList", "actions": [
              { "type": "ActionDebugMessage", "message": "default" } ] } } } ] }
      ]
    })";
    engine::Scene* scene = engine::SceneManager::CreateScene("Authored");
    auto objects = engine::SceneFile::Load(engine::ParseJson(SCENE, "authored"), "authored", *scene);
    ASSERT_EQ(objects.size(), 1u);
    // Loading only builds the objects. Their construction is ended once all of them exist, and
    // before the first frame is stepped.
    engine.EndConstruction(objects);
    engine.Step(0.02);
    // Nothing here calls Execute, so the trigger must have fired by itself by the end of this one
    // frame. A single message also rules out the other clause and the defaults.
    EXPECT_EQ(log.Messages(engine::LogType::Info), Strings{"player"});
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace conditions_test
