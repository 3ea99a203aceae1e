// Triggers: the igniter chosen at creation, the distance to the player, the items run, copies
// of template lists, and authored scene files that start their lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "core_fixtures.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/serialization/instantiate.h"
#include "engine/serialization/scene_file.h"
#include "framework/core/hooks.h"
#include "framework/core/trigger.h"

using namespace Orvane::Core;
using fixtures::StepAction;
using fixtures::Trace;
using Strings = std::vector<std::string>;

namespace {

// Runs triggers in two ways: through an igniter, by activating an object and stepping the engine,
// and directly, by calling Execute. Results are read from listeners on onExecute, from the shared
// Trace that collects the labels of the steps run, and from the captured log. Where the igniter
// map must be filled before the trigger is created, the trigger is built on an inactive object and
// activated afterwards. The later tests check that copies, whether made by running a template or
// by instantiating a trigger, work with their own components and not with those of the source.
class TriggerTest : public fixtures::RuntimeTest {
protected:
    // A trigger on an inactive object, so that its fields can be set before it is created.
    Trigger* Dormant(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The object is deactivated before the component is added. On an active object the igniter
        // would be chosen right away, before a test could fill the map.
        go->SetActive(false);
        return go->AddComponent<Trigger>();
    }
};

TEST_F(TriggerTest, WithoutIgnitersItFiresOnceBeforeTheFirstFrame) {
    Trigger* trigger = Dormant("T");
    int fired = 0;
    engine::GameObject* seen = nullptr;
    trigger->onExecute.AddListener([&](engine::GameObject* target) {
        ++fired;
        seen = target;
    });
    // Activation puts a start igniter under the all-platforms key of the empty map, but fires
    // nothing by itself: the count stays 0 until the first step.
    trigger->gameObject()->SetActive(true);
    ASSERT_TRUE(trigger->igniters.ContainsKey(Trigger::ALL_PLATFORMS_KEY));
    // The map holds igniters by their base type, so the cast is what proves that the default one
    // is a start igniter.
    auto* start = dynamic_cast<IgniterStart*>(trigger->igniters.Get(Trigger::ALL_PLATFORMS_KEY).Get());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->trigger.Get(), trigger);
    EXPECT_EQ(fired, 0);
    engine.Step(0.02);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(seen, trigger->gameObject());  // the start igniter passes its own object
    // A second frame shows that the start igniter fires once and not on each frame.
    engine.Step(0.02);
    EXPECT_EQ(fired, 1);
}

TEST_F(TriggerTest, MobileIgniterWinsOverTheAllPlatformsOne) {
    Trigger* trigger = Dormant("T");
    auto* mobile = trigger->gameObject()->AddComponent<IgniterStart>();
    auto* all = trigger->gameObject()->AddComponent<IgniterStart>();
    // Both igniters are switched off by hand, so the enabled flags read after activation show the
    // trigger's own choice.
    mobile->SetEnabled(false);
    all->SetEnabled(false);
    trigger->igniters.Set(static_cast<int>(Trigger::Platforms::Mobile), mobile);
    trigger->igniters.Set(Trigger::ALL_PLATFORMS_KEY, all);
    int fired = 0;
    trigger->onExecute.AddListener([&](engine::GameObject*) { ++fired; });
    trigger->gameObject()->SetActive(true);
    EXPECT_TRUE(mobile->enabled());
    EXPECT_FALSE(all->enabled());
    EXPECT_EQ(mobile->trigger.Get(), trigger);  // listed igniters are set up by their trigger
    // One firing in total: had the all-platforms igniter run as well, the count would be 2.
    engine.Step(0.02);
    EXPECT_EQ(fired, 1);
}

TEST_F(TriggerTest, MinDistanceToThePlayer) {
    struct Case {
        bool player;
        float x;
        int expected;
    };
    // No radius is set, so the default applies, and the first two cases enclose it: 5 still counts
    // as near, 5.001 does not. At -3 the distance is 3, so the sign plays no part. Without a
    // player there is nothing to measure and the trigger runs; the 100 then only labels the case.
    for (const Case& c : std::vector<Case>{{true, 5.0f, 1}, {true, 5.001f, 0}, {true, -3.0f, 1}, {false, 100.0f, 1}}) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player << " at x " << c.x);
        engine::GameObject* player = nullptr;
        if (c.player) {
            player = engine::GameObject::Create("Player");
            player->AddComponent<HookPlayer>();
            player->transform()->SetPosition({c.x, 0, 0});
        }
        engine::GameObject* go = engine::GameObject::Create("T");
        auto* trigger = go->AddComponent<Trigger>();
        trigger->minDistance = true;
        engine::GameObject* actionsGo = engine::GameObject::Create("A");
        auto* actions = actionsGo->AddComponent<Actions>();
        actions->actionsList->actions = {Step(actionsGo, "ran")};
        trigger->items = {Trigger::Item(actions)};
        int events = 0;
        trigger->onExecute.AddListener([&](engine::GameObject*) { ++events; });
        // The trace is shared by the cases; without clearing it the size checked below would
        // include earlier runs.
        Trace().clear();
        // No frame is stepped here, so the default start igniter adds no firing of its own to the
        // count.
        trigger->Execute();
        EXPECT_EQ(events, c.expected);  // too far: not even the event
        EXPECT_EQ(static_cast<int>(Trace().size()), c.expected);
        // Everything is removed at once, so that the next case does not measure against a player
        // left over from this one.
        engine::Object::DestroyImmediate(go);
        engine::Object::DestroyImmediate(actionsGo);
        if (player) engine::Object::DestroyImmediate(player);
    }
}

TEST_F(TriggerTest, ItemsRunInOrderWithTargetAndParameters) {
    engine::GameObject* go = engine::GameObject::Create("T");
    auto* trigger = go->AddComponent<Trigger>();
    auto makeList = [&](const std::string& label) {
        engine::GameObject* holder = engine::GameObject::Create(label);
        auto* a = holder->AddComponent<Actions>();
        a->actionsList->actions = {Step(holder, label)};
        return a;
    };
    Actions* first = makeList("first");
    Actions* second = makeList("second");
    Trigger::Item conditionsItem;  // option Conditions with nothing set: skipped
    // This item has the Actions option but no Actions object, the second kind of item that has to
    // be passed over.
    Trigger::Item unset;
    unset.option = Trigger::Item::ItemOpts::Actions;
    // The two empty items stand between the real ones, so a run that stopped at either of them
    // would lose "second" from the trace.
    trigger->items = {Trigger::Item(first), conditionsItem, unset, Trigger::Item(second)};
    engine::GameObject* invoker = engine::GameObject::Create("Invoker");
    trigger->Execute(invoker, {engine::Value(7)});
    EXPECT_EQ(Trace(), (Strings{"first", "second"}));
    // The last list is the one examined: the invoker and the single parameter must still arrive
    // after the skipped items.
    auto* step = second->actionsList->actions[0].As<StepAction>().Get();
    EXPECT_EQ(step->lastTarget.Get(), invoker);
    EXPECT_EQ(step->lastParameterCount, 1u);
}

TEST_F(TriggerTest, TemplateActionsRunAsAFreshCopyAtTheTriggerEveryTime) {
    // The template lives in the template scene, outside the active one, so the search below meets
    // only the copies.
    engine::GameObject* tpl = engine::GameObject::CreateIn(engine.templateScene(), "Tpl");
    auto* list = tpl->AddComponent<IActionsList>();
    auto* tplActions = tpl->AddComponent<Actions>();
    tplActions->actionsList = list;
    auto* step = tpl->AddComponent<StepAction>();
    step->label = "copy";
    step->instant = true;
    list->actions = {step};

    engine::GameObject* go = engine::GameObject::Create("T");
    // A position away from the origin tells a copy placed at the trigger from one left at a
    // default position.
    go->transform()->SetPosition({4, 0, 2});
    auto* trigger = go->AddComponent<Trigger>();
    trigger->items = {Trigger::Item(tplActions)};
    trigger->Execute();
    trigger->Execute();
    EXPECT_EQ(Trace(), (Strings{"copy", "copy"}));
    std::vector<engine::GameObject*> copies;
    for (engine::GameObject* o : engine::SceneManager::GetActiveScene()->GetAllGameObjects())
        if (o->name == "Tpl(Clone)") copies.push_back(o);
    // Two runs must leave two separate objects; a copy kept for reuse would give only one.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], copies[1]);
    for (engine::GameObject* copy : copies) {
        EXPECT_TRUE(engine::Approximately(copy->transform()->position(), engine::Vector3(4, 0, 2)));
        // The copy runs its own list, not the template's.
        EXPECT_EQ(copy->GetComponent<Actions>()->actionsList->gameObject(), copy);
    }
    // Both runs took place on copies, so the template's own list is not left marked as executing.
    EXPECT_FALSE(list->isExecuting);
}

// A trigger firing every frame with a template list: each copy goes when its run ends, so the
// copies alive never pile up.
TEST_F(TriggerTest, TemplateCopiesDestroyThemselvesWhenTheirRunEnds) {
    engine::GameObject* tpl = engine::GameObject::CreateIn(engine.templateScene(), "Tpl");
    auto* tplActions = tpl->AddComponent<Actions>();
    tplActions->actionsList = tpl->AddComponent<IActionsList>();
    auto* wait = tpl->AddComponent<StepAction>();
    wait->label = "wait";
    wait->waitFrames = 2;
    tplActions->actionsList->actions = {wait};
    auto* trigger = engine::GameObject::Create("T")->AddComponent<Trigger>();
    trigger->items = {Trigger::Item(tplActions)};
    auto copiesAlive = [] {
        int n = 0;
        for (engine::GameObject* o : engine::SceneManager::GetActiveScene()->GetAllGameObjects())
            n += o->name == "Tpl(Clone)" && !o->IsDestroyed();
        return n;
    };
    for (int frame = 0; frame < 40; ++frame) {
        trigger->Execute();
        engine.Step(0.02);
        EXPECT_LE(copiesAlive(), 4) << "frame " << frame;
    }
    for (int frame = 0; frame < 5; ++frame) engine.Step(0.02);
    EXPECT_EQ(copiesAlive(), 0);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "wait"), 41);  // and once by its start igniter
    EXPECT_FALSE(tplActions->destroyAfterFinishing);  // the template itself is left as it was
}

// Scene files enable every component: the igniters the trigger did not choose are switched off,
// and an igniter that fires before its trigger woke is linked to it then.
TEST_F(TriggerTest, TheChosenIgniterAloneStaysEnabledWhateverTheComponentOrder) {
    const char* scene = R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"T","components":[
        {"type":"IgniterStart","id":2},{"type":"IgniterStart","id":3},{"type":"IgniterStart","id":4},
        {"type":"Trigger","id":5,"igniters":{"keys":[-1,1,3],"values":[{"ref":2},{"ref":3},{"ref":4}]}}]}]})";
    auto objects = engine::SceneFile::Load(engine::Json::parse(scene), "igniters.scene.json",
                                           *engine::SceneManager::CreateScene("Igniters"));
    engine.EndConstruction(objects);
    auto* trigger = objects[0]->GetComponent<Trigger>();
    int fired = 0;
    trigger->onExecute.AddListener([&](engine::GameObject*) { ++fired; });
    auto igniters = objects[0]->GetComponents<IgniterStart>();
    ASSERT_EQ(igniters.size(), 3u);
    EXPECT_FALSE(igniters[0]->enabled());  // all platforms: the Mobile one wins
    EXPECT_TRUE(igniters[1]->enabled());
    EXPECT_FALSE(igniters[2]->enabled());  // Desktop
    engine.Step(0.02);
    engine.Step(0.02);
    EXPECT_EQ(fired, 1);
}

// The stored igniter map is copied with the object, its references remapped to the copy.
TEST_F(TriggerTest, CopiedTriggerKeepsItsOwnIgniters) {
    engine::GameObject* go = engine::GameObject::Create("T");
    auto* trigger = go->AddComponent<Trigger>();
    int originalFired = 0;
    trigger->onExecute.AddListener([&](engine::GameObject*) { ++originalFired; });
    // The original fires before it is copied. Its count is then settled at 1, and a further firing
    // caused by the copy would show in the last check.
    engine.Step(0.02);
    ASSERT_EQ(originalFired, 1);

    engine::GameObject* copy = engine::Instantiate(go);
    auto* copied = copy->GetComponent<Trigger>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->igniters.Count(), 1);
    Igniter* igniter = copied->igniters.Get(Trigger::ALL_PLATFORMS_KEY).Get();
    ASSERT_NE(igniter, nullptr);
    // A reference that was not remapped would still lead to the igniter on the original object.
    EXPECT_EQ(igniter->gameObject(), copy);
    EXPECT_EQ(igniter->trigger.Get(), copied);
    // The copied map already has an entry, so the copy must not be given another default igniter;
    // a second one would fire it twice.
    EXPECT_EQ(copy->GetComponents<Igniter>().size(), 1u);  // the copied start igniter, no second one
    int copyFired = 0;
    copied->onExecute.AddListener([&](engine::GameObject* target) {
        ++copyFired;
        EXPECT_EQ(target, copy);
    });
    engine.Step(0.02);
    EXPECT_EQ(copyFired, 1);  // the copy's own start igniter fires the copy only
    EXPECT_EQ(originalFired, 1);
}

// An Actions with its list and actions written inline in a scene file, started by a trigger
// that gets its start igniter by default.
TEST_F(TriggerTest, AuthoredSceneRunsItsInlineList) {
    const char* SCENE = R"({
      "format": "busdefense-scene/1",
      "objects": [
        { "id": 1, "name": "Start", "components": [
          { "type": "Trigger", "items": [ { "option": 1, "actions": { "ref": 2 } } ] },
          { "type": "Actions", "id": 2, "actionsList": { "type": "IActionsList", "actions": [
              { "type": "ActionDebugMessage", "message": "hello" },
              { "type": "ActionWait", "waitTime": 0.05 },
              { "type": "ActionComment", "comment": "then" },
              { "type": "ActionDebugMessage", "message": "done", "logType": 1 } ] },
            "onFinish": { "calls": [ { "target": { "ref": 1 }, "method": "SetActive", "argument": false } ] } } ] }
      ]
    })";
    // Types that only scene files name are registered only when the module is linked whole.
    for (const char* type : {"Orvane.Core.ActionDebugMessage", "Orvane.Core.ActionWait", "Orvane.Core.ActionComment"})
        ASSERT_NE(engine::TypeRegistry::Find(type), nullptr)
            << type << ": orvane_core is not linked whole into this program";
    engine::Scene* scene = engine::SceneManager::CreateScene("Authored");
    auto objects = engine::SceneFile::Load(engine::ParseJson(SCENE, "authored"), "authored", *scene);
    engine.EndConstruction(objects);
    engine::GameObject* start = objects.at(0);
    EXPECT_EQ(start->GetComponents<IActionsList>().size(), 1u);  // the inline list, no extra one
    engine.Step(0.02);
    EXPECT_EQ(log.Messages(engine::LogType::Info), Strings{"hello"});
    StepUntil([&] { return log.Count(engine::LogType::Warning) > 0; }, 20);
    EXPECT_EQ(log.Messages(engine::LogType::Warning), Strings{"done"});
    EXPECT_FALSE(start->activeSelf());  // the authored onFinish call ran
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
