// The igniters' stateful and filtering rules: which igniter a trigger lets fire, key holds,
// stay timeouts, the collider filter and its stores, the subscriptions that end with the
// igniter, the body volumes need, and igniters authored in a scene file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialization/scene_file.h"
#include "framework/catalogue/igniters/character_igniters.h"
#include "framework/catalogue/igniters/collision_igniters.h"
#include "framework/catalogue/igniters/igniter_event_receive.h"
#include "framework/catalogue/igniters/igniter_variable.h"
#include "framework/catalogue/igniters/input_igniters.h"
#include "framework/catalogue/igniters/lifecycle_igniters.h"
#include "framework/catalogue/igniters/volume_igniters.h"
#include "framework/core/event_dispatch_manager.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/catalogue/igniters/igniters_fixtures.h"

using namespace Orvane::Core;
using engine::GameObject;
using engine::KeyCode;
using Orvane::Variables::VariablesManager;
using Objects = std::vector<GameObject*>;

namespace igniter_tests {
namespace {

// Steps hand-built scenes frame by frame and compares the fixture's `fired` list with the expected
// targets between stages, so the tests pin down when igniters fire and also when they must stay
// silent. Rules with several variants run as local tables, whose loops clear `fired` and destroy
// their objects so that one case cannot disturb the next. What an igniter stores goes into global
// variables and is read back here; the cast yields null when the variable holds no GameObject, so
// null in a check means that nothing was stored.
GameObject* GlobalObject(const char* name) {
    return dynamic_cast<GameObject*>(VariablesManager::GetGlobal(name).GetObject());
}

// Contacts reach disabled behaviours too: only the igniter the trigger chose may fire.
TEST_F(IgnitersTest, MobileIgniterWinsOverTheAllPlatformsOne) {
    // The object stays inactive while the igniters are wired, because the trigger makes its choice
    // on activation and needs its table filled by then.
    GameObject* go = Dormant("Volume");
    MakeVolume(go);
    auto* mobile = go->AddComponent<IgniterTriggerEnter>();
    auto* all = go->AddComponent<IgniterTriggerEnter>();
    // Both start disabled, so whichever is enabled after activation shows the trigger's choice.
    mobile->SetEnabled(false);
    all->SetEnabled(false);
    all->storeCollider = Global("Other");
    trigger(go)->igniters.Set(static_cast<int>(Trigger::Platforms::Mobile), engine::Ref<Igniter>(mobile));
    trigger(go)->igniters.Set(Trigger::ALL_PLATFORMS_KEY, engine::Ref<Igniter>(all));
    go->SetActive(true);
    EXPECT_TRUE(mobile->enabled());
    EXPECT_FALSE(all->enabled());
    GameObject* ball = KinematicBall("Ball", {0, 0, 0});
    Frames(3);
    // Both igniters listen for the same contact, so a second entry here would mean the one not
    // chosen fired as well.
    EXPECT_EQ(fired, Objects{ball});
    EXPECT_EQ(GlobalObject("Other"), nullptr);  // the idle igniter writes nothing either
}

TEST_F(IgnitersTest, PlatformEntryOfADestroyedIgniterIsSkipped) {
    struct Case {
        const char* name;
        bool allPlatformsToo;
        // A function instead of a value, because the object it refers to is created only inside
        // the loop.
        Objects (*expected)(GameObject* own);
    };
    const Case cases[] = {
        // The all-platforms key igniter is used: nothing before the key.
        {"falls back to all platforms", true, [](GameObject* own) { return Objects{own}; }},
        // Nothing usable at all: a start igniter is added, which fires before the first frame,
        // and nothing answers the key.
        {"adds a start igniter", false, [](GameObject* own) { return Objects{own}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        GameObject* go = Dormant("T");
        auto* gone = go->AddComponent<IgniterStart>();
        // The entry is made while the igniter is alive and the igniter destroyed afterwards, which
        // leaves the trigger a listed platform whose reference leads nowhere.
        trigger(go)->igniters.Set(static_cast<int>(Trigger::Platforms::Mobile), engine::Ref<Igniter>(gone));
        IgniterKeyDown* keys = nullptr;
        if (c.allPlatformsToo) {
            keys = go->AddComponent<IgniterKeyDown>();
            keys->SetEnabled(false);
            trigger(go)->igniters.Set(Trigger::ALL_PLATFORMS_KEY, engine::Ref<Igniter>(keys));
        }
        // Immediate, since the igniter must already be gone when the next line makes the trigger
        // choose.
        engine::Object::DestroyImmediate(gone);
        go->SetActive(true);
        Frames(2);
        if (keys) {
            EXPECT_TRUE(keys->enabled());
            // Two frames have passed without a firing, so the destroyed start igniter left nothing
            // behind and the fallback is waiting for its key.
            EXPECT_EQ(fired, Objects{});
            input.PressKey(KeyCode::Space);
            Frames(1);
            input.ReleaseKey(KeyCode::Space);
        } else {
            // The trigger puts the igniter it adds into its own all-platforms slot, so later
            // lookups find it there.
            EXPECT_NE(dynamic_cast<IgniterStart*>(trigger(go)->igniters.Get(Trigger::ALL_PLATFORMS_KEY).Get()),
                      nullptr);
        }
        // For the key case this processes the release; for the start case it is one more frame in
        // which the start igniter must not fire again.
        Frames(1);
        EXPECT_EQ(fired, c.expected(go));
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(IgnitersTest, OnDisableFiresWhenDisabledButNotWhenDestroyed) {
    auto* ig = Rig<IgniterOnDisable>("Own");
    GameObject* own = ig->gameObject();
    // Two ways of being disabled follow, the component directly and then its whole object. Each
    // adds one entry, while enabling again adds none, hence the two entries checked below.
    ig->SetEnabled(false);
    ig->SetEnabled(true);
    own->SetActive(false);  // through its object
    own->SetActive(true);
    EXPECT_EQ(fired, (Objects{own, own}));
    // Destruction must not pass for a disable: the count is still two after the frame in which the
    // object goes.
    engine::Object::Destroy(own);
    Frames(1);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(IgnitersTest, KeyHoldFiresOncePerLongEnoughPress) {
    using Release = IgniterKeyHold::ReleaseType;
    struct Case {
        const char* name;
        Release execute;
        // A case may press several times with the same igniter, which shows that it re-arms after
        // each release.
        std::vector<float> presses;  // seconds each press is held
        int firedWhileHeld;  // by the end of the last press, before its release
        int firedInTheEnd;
    };
    // The hold time is left at its default, for which 0.3 s is too short and 0.8 s is enough. The
    // single 2 s press shows that a timeout fires once, however long the key stays down.
    const Case cases[] = {
        {"key up, released early", Release::OnKeyUp, {0.3f}, 0, 0},
        {"key up, released late", Release::OnKeyUp, {0.8f}, 0, 1},
        {"key up, two long presses", Release::OnKeyUp, {0.8f, 0.8f}, 1, 2},
        {"timeout, released early", Release::OnTimeout, {0.3f}, 0, 0},
        {"timeout, held long", Release::OnTimeout, {2.0f}, 1, 1},
        {"timeout, two long presses", Release::OnTimeout, {0.8f, 0.8f}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        auto* hold = Rig<IgniterKeyHold>("Hold", [&](IgniterKeyHold& h) {
            h.keyCode = KeyCode::H;
            h.execute = c.execute;
        });
        Frames(1);
        int whileHeld = 0;
        for (float seconds : c.presses) {
            input.PressKey(KeyCode::H);
            Seconds(seconds);
            // Overwritten on each press, so the last press counts. For two long key-up presses it
            // reads 0 and then 1, since the first release has fired by then, and the final count
            // after the second release is 2.
            whileHeld = static_cast<int>(fired.size());
            input.ReleaseKey(KeyCode::H);
            // Gives the igniter time to see the release before the next press begins; otherwise
            // two presses could pass for one.
            Frames(2);
        }
        EXPECT_EQ(whileHeld, c.firedWhileHeld);
        EXPECT_EQ(static_cast<int>(fired.size()), c.firedInTheEnd);
        // Holds after an early release too, where nothing fired but the press still has to be
        // forgotten.
        EXPECT_FALSE(hold->isPressing);
        // Every case uses the H key, so an igniter left alive would answer the presses of the next
        // one.
        engine::Object::DestroyImmediate(hold->gameObject());
    }
}

TEST_F(IgnitersTest, PlayerStayTimeoutFiresOncePerStay) {
    Rig<IgniterPlayerStayTimeout>("Volume", [](IgniterPlayerStayTimeout& i) { MakeVolume(i.gameObject()); });
    GameObject* player = MakePlayer({0, 0, 0});
    KinematicBall("Stranger", {0.5f, 0, 0});  // staying too, but not the player
    // The checks bracket the default stay time: silent after 1.5 s, fired by 2.5 s in total, and
    // still a single firing after 5.5 s.
    Seconds(1.5f);
    EXPECT_EQ(fired, Objects{});
    Seconds(1.0f);
    EXPECT_EQ(fired, Objects{player});
    Seconds(3.0f);
    EXPECT_EQ(fired.size(), 1u);  // once per stay

    player->transform()->SetPosition({10, 0, 0});
    // Long enough to fire if time outside were counted as part of a stay.
    Seconds(3.0f);
    player->transform()->SetPosition({0, 0, 0});
    // The timer starts from zero on return. Had it resumed from the first stay, the second firing
    // would already be here; it comes only once the new stay reaches 2.5 s.
    Seconds(1.5f);
    EXPECT_EQ(fired.size(), 1u);  // re-armed, but the new stay is not long enough yet
    Seconds(1.0f);
    EXPECT_EQ(fired, (Objects{player, player}));
}

TEST_F(IgnitersTest, TriggerEnterFilteredByColliderStillWritesItsStores) {
    // Parked 10 units away, outside the volume, so that the stranger is the first to enter.
    GameObject* expected = KinematicBall("Expected", {10, 0, 0});
    auto* enter = Rig<IgniterTriggerEnter>("Volume", [&](IgniterTriggerEnter& i) {
        MakeVolume(i.gameObject());
        i.otherCollider = expected->GetComponent<engine::Collider>();
        i.storeSelf = Global("Self");
        i.storeCollider = Global("Other");
    });
    GameObject* stranger = KinematicBall("Stranger", {0, 0, 0});
    Frames(3);
    EXPECT_EQ(fired, Objects{});
    // The stores are written before the collider filter is applied. They therefore name the latest
    // visitor, even one that was turned away, and cannot be read as proof of a firing.
    EXPECT_EQ(GlobalObject("Self"), enter->gameObject());
    EXPECT_EQ(GlobalObject("Other"), stranger);

    // Offset from the origin because the stranger is still there; both are now inside, and only
    // the newcomer's entry is reported.
    expected->transform()->SetPosition({0.5f, 0, 0});
    Frames(3);
    EXPECT_EQ(fired, Objects{expected});
    EXPECT_EQ(GlobalObject("Other"), expected);

    // Once the chosen collider is gone, nobody else fires the igniter.
    engine::Object::DestroyImmediate(expected->GetComponent<engine::Collider>());
    // Leaving and coming back gives the stranger a fresh entry. An igniter with no collider set
    // accepts any visitor, so this checks that a destroyed choice is not mistaken for no choice.
    stranger->transform()->SetPosition({10, 0, 0});
    Frames(3);
    stranger->transform()->SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(fired.size(), 1u);
}

// The opposite order to the enter igniter above: here the tag is checked first, so a rejected
// visitor leaves the store untouched and the variable always matches the last firing.
TEST_F(IgnitersTest, ExitStoresAreWrittenOnlyWhenItFires) {
    Rig<IgniterTriggerExitTag>("Volume", [&](IgniterTriggerExitTag& i) {
        MakeVolume(i.gameObject());
        i.objectWithTag = "Enemy";
        i.storeCollider = Global("Other");
    });
    GameObject* stranger = KinematicBall("Stranger", {0, 0, 0});
    GameObject* enemy = KinematicBall("Enemy", {0.5f, 0, 0});
    enemy->SetTag("Enemy");
    Frames(3);
    stranger->transform()->SetPosition({10, 0, 0});
    Frames(3);
    EXPECT_EQ(GlobalObject("Other"), nullptr);
    // Sent to the other side because the stranger is already parked at x = 10.
    enemy->transform()->SetPosition({-10, 0, 0});
    Frames(3);
    EXPECT_EQ(fired, Objects{enemy});
    EXPECT_EQ(GlobalObject("Other"), enemy);
}

// Only the volume exit-tag igniter reads an empty tag as "any object"; the others compare it,
// and no object carries an empty tag.
TEST_F(IgnitersTest, AnEmptyTagMeansAnyObjectOnlyForTheVolumeExit) {
    // A ball passing through the volume, or falling onto the floor and taken away.
    auto passThrough = [this] {
        // Enters and leaves in one visit, so the same function serves both the enter and the exit
        // row. The ball is returned alive for the caller to compare and destroy.
        GameObject* ball = KinematicBall("Visitor", {0, 0, 0});
        Frames(3);
        ball->transform()->SetPosition({10, 0, 0});
        Frames(3);
        return ball;
    };
    auto landAndLeave = [this] {
        GameObject* ball = FallingBall("Visitor", {0, 0.5f, 0});
        // The ball must be resting on the floor before it is taken away, or there would be no
        // contact to end.
        Frames(40);
        auto* body = ball->GetComponent<engine::Rigidbody>();
        body->SetPosition({100, 0, 0});
        body->SetVelocity({});
        Frames(3);
        return ball;
    };
    // T appears in no argument, so it cannot be deduced and the table calls operator() with the
    // type spelled out. The setup only shapes the object and leaves the tag as it is by default.
    auto rig = [this]<class T>(bool volume) {
        return Rig<T>("Own", [volume](T& i) { volume ? MakeVolume(i.gameObject()) : MakeFloor(i.gameObject()); })
            ->gameObject();
    };
    struct Case {
        const char* name;
        // std::function lets rows that create different igniter types share one field, and puts
        // off building each rig until its turn comes.
        std::function<GameObject*()> rig;
        std::function<GameObject*()> visit;
        bool fires;
    };
    // Every visitor is untagged and goes through both contact edges, so the single `true` marks
    // the one igniter that skips the comparison for an empty tag.
    const Case cases[] = {
        {"volume enter", [&] { return rig.operator()<IgniterTriggerEnterTag>(true); }, passThrough, false},
        {"volume exit", [&] { return rig.operator()<IgniterTriggerExitTag>(true); }, passThrough, true},
        {"collision enter", [&] { return rig.operator()<IgniterCollisionEnterTag>(false); }, landAndLeave, false},
        {"collision exit", [&] { return rig.operator()<IgniterCollisionExitTag>(false); }, landAndLeave, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        GameObject* own = c.rig();
        GameObject* visitor = c.visit();
        EXPECT_EQ(fired, c.fires ? Objects{visitor} : Objects{});
        // The next rig stands in the same place, so both objects go first. Anything their removal
        // sets off comes after the check and is cleared at the start of the next case.
        engine::Object::DestroyImmediate(visitor);
        engine::Object::DestroyImmediate(own);
    }
}

TEST_F(IgnitersTest, JumpAndLandListenersEndWithTheIgniters) {
    GameObject* player = MakePlayer({5, 0, 0});
    auto* character = player->GetComponent<StandInCharacter>();
    // With jumpChain 1 this answers only to chain 1, while -1 below accepts any number.
    auto* second = Rig<IgniterOnJump>("Second jump", [](IgniterOnJump& j) { j.jumpChain = 1; });
    auto* any = Rig<IgniterOnJump>("Any jump", [](IgniterOnJump& j) { j.jumpChain = -1; });
    auto* land = Rig<IgniterOnLand>("Land", [&](IgniterOnLand& l) { l.storeVerticalSpeed = Global("Speed"); });
    Frames(1);
    // One listener per igniter. The counts are asserted because the zeros checked at the end would
    // prove nothing if no igniter had subscribed.
    ASSERT_EQ(character->jumped.ListenerCount(), 2);
    ASSERT_EQ(character->landed.ListenerCount(), 1);

    // The running total goes 1, 3, 4: chain 0 reaches only the igniter for any chain, chain 1
    // reaches both, and the landing adds the last.
    character->jumped.Invoke(0);
    EXPECT_EQ(fired, Objects{player});  // only the one for any chain
    character->jumped.Invoke(1);
    EXPECT_EQ(fired.size(), 3u);
    character->landed.Invoke(-3.5f);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_FLOAT_EQ(VariablesManager::GetGlobal("Speed").AsFloat(), -3.5f);
    for (GameObject* t : fired) EXPECT_EQ(t, player);

    // The character outlives the igniters' objects.
    for (Igniter* igniter : std::vector<Igniter*>{second, any, land}) engine::Object::Destroy(igniter->gameObject());
    // The igniters are gone and unsubscribed after this frame.
    Frames(1);
    EXPECT_EQ(character->jumped.ListenerCount(), 0);
    EXPECT_EQ(character->landed.ListenerCount(), 0);
    // The character is still alive and raises its events again; a listener left behind would add
    // to the four firings.
    character->jumped.Invoke(1);
    character->landed.Invoke(-1.0f);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(IgnitersTest, EventAndVariableIgnitersUnsubscribeWhenDestroyed) {
    // The event name is left at its default, so the dispatch below also has to match that.
    auto* receive =
        Rig<IgniterEventReceive>("Receive", [](IgniterEventReceive& r) { r.storeInvoker = Global("Other"); });
    auto* watch = Rig<IgniterVariable>("Watch", [](IgniterVariable& w) { w.variable.global.name = "Score"; });
    Frames(1);
    GameObject* invoker = GameObject::Create("Invoker");
    // Trimmed, lowercased and hyphenated, this becomes "my-event", the key under which the
    // listener is looked up further down.
    EventDispatchManager::Instance()->Dispatch(" My Event ", invoker);
    EXPECT_EQ(GlobalObject("Other"), invoker);  // stored before firing
    VariablesManager::SetGlobal("Score", 3.0f);
    EXPECT_EQ(fired, (Objects{invoker, watch->gameObject()}));

    engine::Object::Destroy(receive->gameObject());
    engine::Object::Destroy(watch->gameObject());
    Frames(1);
    // The entry stays in the map after its last listener leaves, and only the count drops to zero.
    // at() would throw if the key itself had been removed.
    EXPECT_EQ(EventDispatchManager::Instance()->events.at("my-event").ListenerCount(), 0);
    EXPECT_EQ(VariablesManager::events.onVariableChange.at("Score").ListenerCount(), 0);
    EventDispatchManager::Instance()->Dispatch("my-event", invoker);
    // A new value, 4 after 3, so a surviving listener would have a real change to react to.
    VariablesManager::SetGlobal("Score", 4.0f);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(IgnitersTest, InvokeStoresItsTargetAndAStoreOfTheWrongKindIsReported) {
    auto* invoke = Rig<IgniterInvoke>("Invoke", [](IgniterInvoke& i) { i.storeInvoker = Global("Other"); });
    GameObject* caller = GameObject::Create("Caller");
    invoke->ExecuteTrigger(caller);
    EXPECT_EQ(GlobalObject("Other"), caller);
    invoke->ExecuteTrigger();  // none: stored nothing, fired with the own object
    EXPECT_EQ(GlobalObject("Other"), caller);
    // The second entry is the fallback: without a target the trigger receives the igniter's own
    // object.
    EXPECT_EQ(fired, (Objects{caller, invoke->gameObject()}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    invoke->storeInvoker = Global("Score");  // a number cannot hold an object
    invoke->ExecuteTrigger(caller);
    // A failed store is logged but does not hold back the firing.
    EXPECT_EQ(fired.size(), 3u);
    // The message names both the field and the variable, which is what leads an author to the
    // wrong setting.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "storeInvoker 'Score'"));
}

TEST_F(IgnitersTest, VolumeIgnitersAddAKinematicBodyOnlyWhenThereIsNone) {
    auto* bare = Rig<IgniterTriggerExit>("Bare", [](IgniterTriggerExit& i) { MakeVolume(i.gameObject()); });
    auto* withBody = Rig<IgniterPlayerEnter>("With body", [](IgniterPlayerEnter& i) {
        MakeVolume(i.gameObject());
        // Not kinematic by default, which is what tells this body apart from one the igniter would
        // add. Gravity is off so that it stays in place.
        i.gameObject()->AddComponent<engine::Rigidbody>()->useGravity = false;
    });
    Frames(1);
    auto bodies = bare->gameObject()->GetComponents<engine::Rigidbody>();
    // Asserted before indexing; the count also shows that exactly one body was added to the bare
    // volume.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(bodies[0]->isKinematic);
    bodies = withBody->gameObject()->GetComponents<engine::Rigidbody>();
    ASSERT_EQ(bodies.size(), 1u);
    // The body that was already there is neither doubled nor switched to kinematic.
    EXPECT_FALSE(bodies[0]->isKinematic);
}

// Fields named in a scene file reach the igniters; the trigger picks up its listed igniter.
TEST_F(IgnitersTest, AuthoredIgnitersFireTheirTrigger) {
    // References go by id and may point ahead: the trigger names 3 and 4 before those components
    // appear. The tag igniter is authored disabled, so it can fire only if the trigger enables the
    // one it lists.
    const char* SCENE = R"({
      "format": "busdefense-scene/1",
      "objects": [
        { "id": 1, "name": "Gate", "components": [
          { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
          { "type": "Trigger", "igniters": { "keys": [-1], "values": [ { "ref": 3 } ] },
            "items": [ { "option": 1, "actions": { "ref": 4 } } ] },
          { "type": "IgniterTriggerEnterTag", "id": 3, "enabled": false, "objectWithTag": "Enemy",
            "storeCollider": { "variableType": 0, "global": { "name": "Other" } } },
          { "type": "Actions", "id": 4, "actionsList": { "type": "IActionsList", "actions": [
              { "type": "ActionDebugMessage", "message": "gate crossed" } ] } } ] },
        { "id": 10, "name": "Zombie", "tag": "Enemy", "position": [0.5, 0, 0], "components": [
          { "type": "SphereCollider", "radius": 0.25 },
          { "type": "Rigidbody", "isKinematic": true, "useGravity": false } ] },
        { "id": 20, "name": "Hold", "components": [
          { "type": "Trigger" , "igniters": { "keys": [1], "values": [ { "ref": 21 } ] } },
          { "type": "IgniterKeyHold", "id": 21, "keyCode": 104, "holdTime": 1.5, "execute": 1 } ] }
      ]
    })";
    engine::Scene* scene = engine::SceneManager::CreateScene("Authored");
    auto objects = engine::SceneFile::Load(engine::ParseJson(SCENE, "authored"), "authored", *scene);
    engine.EndConstruction(objects);
    // The objects come back in file order, and the indices below depend on that: 1 is the Zombie,
    // 2 is Hold.
    ASSERT_EQ(objects.size(), 3u);
    auto* hold = objects[2]->GetComponent<IgniterKeyHold>();
    ASSERT_NE(hold, nullptr);
    // The file gives enum fields as plain numbers: 104 arrives as KeyCode::H, and 1 in `execute`
    // as OnTimeout.
    EXPECT_EQ(hold->keyCode, KeyCode::H);
    EXPECT_FLOAT_EQ(hold->holdTime, 1.5f);
    EXPECT_EQ(hold->execute, IgniterKeyHold::ReleaseType::OnTimeout);
    // The Zombie spans x from 0.25 to 0.75, inside a box that reaches 1 either way, so it is in
    // the volume from the start and no movement is needed.
    Frames(3);
    // Follows the whole chain from contact to igniter, trigger, item and action list. Comparing
    // the full list of messages also shows that the actions ran once.
    EXPECT_EQ(log.Messages(engine::LogType::Info), std::vector<std::string>{"gate crossed"});
    EXPECT_EQ(GlobalObject("Other"), objects[1]);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace igniter_tests
