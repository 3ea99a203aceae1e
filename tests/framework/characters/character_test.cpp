// Characters on the engine's character collider: falling and landing, jumps and their guards,
// speeds and turning, dashes, teleports, motion, and the save record.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/primitive_colliders.h"
#include "framework/catalogue/igniters/character_igniters.h"
#include "framework/characters/character.h"
#include "framework/core/trigger.h"
#include "framework/core/hooks.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Orvane::Characters::Character;
using Orvane::Characters::CharacterLocomotion;
using Orvane::Characters::PlayerCharacter;

// Drives characters on a box floor through frames of 0.02 s and checks what the character, its
// locomotion and its events report. The helpers build a floor and a character; a test then gives
// an order such as a jump, dash, target or rotation, steps the engine, and reads speeds, positions
// or recorded event values. Orders need a frame or more to show in the transform, while loading,
// resetting and teleporting to a load placement are read back without a step. Most waits are sized
// from the physics, so changing a default speed, delay or turn rate can mean changing the step
// counts as well.
class CharacterTest : public testing_support::EngineTest {
protected:
    GameObject* Floor(Vector3 at = {0, -0.5f, 0}, Vector3 size = {40, 1, 40}) {
        auto* go = GameObject::Create("Floor");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    // `at` is the middle of the collider, not the feet: the collider's centre is 1 above the
    // object, so the default height of 1.1 leaves the feet 0.1 above a floor whose top is at 0.
    template <class C = Character> C* Make(Vector3 at = {0, 1.1f, 0}, const char* name = "Npc") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->center = Vector3(0, 1, 0);
        // The final position must be set before the character component is added: a player may
        // take its load placement while being added, and moving the object afterwards would
        // overwrite that.
        go->transform()->SetPosition(at - Vector3(0, 1, 0));
        C* c = go->AddComponent<C>();
        c->save = false;
        return c;
    }
    static Vector3 Velocity(Character* c) { return c->GetComponent<engine::CharacterController>()->velocity(); }
    // Horizontal speed only, so the downward speed of a grounded or falling character does not
    // count.
    static float Flat(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

TEST_F(CharacterTest, FreeFallIsClampedAndLandingReportsTheFallSpeed) {
    auto* c = Make({0, 2000, 0});
    Step(100);  // 2 s from rest
    EXPECT_NEAR(c->characterLocomotion.verticalSpeed, -19.62f, 0.01f);
    // Without the limit the speed would be about -9.81 * 12 = -117.7 by now.
    Step(500);  // 12 s: past the fall limit
    EXPECT_FLOAT_EQ(c->characterLocomotion.verticalSpeed, -100);
    EXPECT_FLOAT_EQ(c->characterState.isGrounded, 0);

    Floor();
    // Feet start at y = 5, giving a 5 m drop of about 1 s. It stands at x = 5 because the first
    // character is still falling high above the origin.
    auto* dropped = Make({5, 6, 0}, "Dropped");
    std::vector<float> lands;
    dropped->onLand().AddListener([&](float v) { lands.push_back(v); });
    Step(100);
    ASSERT_EQ(lands.size(), 1u);
    // About sqrt(2 g h) for the 5 m drop, less the skin.
    EXPECT_NEAR(lands[0], -std::sqrt(2 * 9.81f * 5), 1.0f);
    // On the ground the vertical speed rests at -9.8, not 0, so the listener has to be given the
    // fall speed from before this reset.
    EXPECT_FLOAT_EQ(dropped->characterLocomotion.verticalSpeed, -9.8f);
    EXPECT_TRUE(dropped->IsGrounded());
}

TEST_F(CharacterTest, AStandingCharacterNeverLands) {
    Floor();
    auto* c = Make();
    int lands = 0;
    c->onLand().AddListener([&](float) { ++lands; });
    // The character starts 0.1 above the floor, so it does settle during these frames; that short
    // drop must not be reported as a landing.
    Step(60);
    EXPECT_EQ(lands, 0);
    EXPECT_TRUE(c->IsGrounded());
    EXPECT_NEAR(Velocity(c).magnitude(), 0, 1e-3f);
}

TEST_F(CharacterTest, JumpsAfterLeavingTheGround) {
    // The chain rule as written: past the coyote time a jump is allowed while the chain is
    // shorter than jumpTimes, so a character that walked off a ledge still has its one jump.
    struct Case {
        int framesInAir;
        int jumpTimes;
        std::vector<int> results;  // the first jump, then one every 0.6 s
        std::vector<int> chains;  // what onJump received
    };
    // Jump returns the number of the jump counted from 1, or -1 when refused, while onJump
    // receives the chain counted from 0. With jumpTimes 2 after 20 frames (0.4 s), the first call
    // returns 1 and sends 0, the second returns 2 and sends 1, and the third returns -1 and sends
    // nothing.
    for (const Case& k : {Case{10, 1, {1, -1}, {0}}, Case{20, 1, {1, -1}, {0}}, Case{20, 2, {1, 2, -1}, {0, 1}},
                          Case{20, 0, {-1}, {}}}) {
        SCOPED_TRACE(testing::Message() << k.framesInAir << " frames in the air, jumpTimes " << k.jumpTimes);
        GameObject* floor = Floor({100, -0.5f, 0}, {4, 1, 4});
        auto* c = Make({100, 1.1f, 0});
        c->characterLocomotion.jumpTimes = k.jumpTimes;
        std::vector<int> chains;
        c->onJump().AddListener([&](int chain) { chains.push_back(chain); });
        Step(50);  // past the start delay of timeBetweenJumps
        ASSERT_TRUE(c->GetComponent<engine::CharacterController>()->isGrounded());
        // Removing the floor starts the fall without any horizontal movement or jump, so the chain
        // is still empty when the first Jump is tried.
        engine::Object::Destroy(floor);
        Step(k.framesInAir);
        std::vector<int> results;
        for (size_t i = 0; i < k.results.size(); ++i) {
            // 30 frames are 0.6 s, long enough that a refusal comes from the chain length and not
            // from the delay between jumps.
            if (i > 0) Step(30);
            results.push_back(c->characterLocomotion.Jump());
        }
        EXPECT_EQ(results, k.results);
        EXPECT_EQ(chains, k.chains);
        // The next case builds its floor and character in the same place, so this character has to
        // be gone first.
        engine::Object::Destroy(c->gameObject());
        Step(1);
    }
}

TEST_F(CharacterTest, JumpsOnTheGroundWaitBetweenJumpsAndForTheStartDelay) {
    Floor();
    auto* c = Make();
    Step(10);
    EXPECT_EQ(c->characterLocomotion.Jump(), -1);  // 0.2 s after creation
    // 30 frames in all, 0.6 s after creation, which is past the start delay.
    Step(20);
    EXPECT_EQ(c->characterLocomotion.Jump(), 1);
    EXPECT_FLOAT_EQ(c->characterLocomotion.verticalSpeed, 6);
    Step(20);
    EXPECT_EQ(c->characterLocomotion.Jump(), -1);  // 0.4 s later
    c->characterLocomotion.canJump = false;
    // At 6 m/s the jump lasts about 2 * 6 / 9.81 = 1.22 s, so after 2 s the character is down and
    // the delay is over. Only canJump still refuses, as the accepted jump right after switching it
    // on shows.
    Step(100);
    EXPECT_EQ(c->characterLocomotion.Jump(), -1);
    c->characterLocomotion.canJump = true;
    EXPECT_EQ(c->characterLocomotion.Jump(), 1);  // landed meanwhile: a new chain
}

TEST_F(CharacterTest, TurningSlowsAndTheTurnRateIsTheAngularSpeed) {
    Floor();
    auto* c = Make();  // facing +z
    Step(2);
    // The direction is given once and stays in force over the following frames until another order
    // replaces it.
    c->characterLocomotion.SetDirectionalDirection(Vector3::back);
    Step(1);
    EXPECT_NEAR(Flat(Velocity(c)), 2, 0.05f);  // facing away: half speed
    // Half a turn at 540 degrees a second takes a third of a second, about 17 frames, so 30 are
    // enough to reach full speed.
    Step(30);
    EXPECT_NEAR(Flat(Velocity(c)), 4, 0.05f);  // turned: full speed
    c->characterLocomotion.canRun = false;
    Step(5);
    EXPECT_NEAR(Flat(Velocity(c)), 2, 0.05f);

    // 90 degrees at 540 degrees a second and 0.02 s a frame: 9 frames.
    auto* t = Make({10, 1.1f, 0}, "Turner");
    Step(1);
    t->characterLocomotion.SetDirectionalDirection(Vector3::right);
    // A frame turns 540 * 0.02 = 10.8 degrees. Eight frames make 86.4, leaving 3.6 to go, and the
    // ninth covers the rest without overshooting.
    Step(8);
    EXPECT_GT(Quaternion::Angle(t->transform()->rotation(), Quaternion::LookRotation(Vector3::right)), 1);
    Step(1);
    EXPECT_NEAR(Quaternion::Angle(t->transform()->rotation(), Quaternion::LookRotation(Vector3::right)), 0, 0.1f);
}

TEST_F(CharacterTest, DashStartsAtItsImpulseSpeedAndDecaysBelowRunSpeed) {
    Floor();
    auto* c = Make();
    Step(2);
    int dashes = 0;
    c->onDash.AddListener([&] { ++dashes; });
    engine.Step(0.02);  // the dash reads this frame's time
    ASSERT_TRUE(c->Dash(Vector3::forward, 10, 0.2f, 5));
    EXPECT_EQ(dashes, 1);
    // The arguments are impulse 10, duration 0.2 and drag 5. With a frame of 0.02 s the start
    // speed is 10 * ln(1.1) / 0.02, about 47.7, so it depends on the frame time.
    const float start = 10 * std::log(1 + 5 * 0.02f) / 0.02f;
    EXPECT_NEAR(c->characterLocomotion.currentLocomotionSystem()->dashVelocity.z, start, 0.01f);
    Step(1);
    EXPECT_NEAR(Velocity(c).z, start, 0.5f);
    EXPECT_FLOAT_EQ(c->characterState.isDashing, 1);
    const float z0 = c->transform()->position().z;
    int frames = 0;
    // The frame limit turns a dash that never ends into a failed check instead of an endless loop.
    while (c->characterLocomotion.currentLocomotionSystem()->isDashing() && frames < 500) {
        Step(1);
        ++frames;
    }
    EXPECT_LT(frames, 500);
    // The dash counts as over once its remaining speed has dropped below the run speed of 4, not
    // when it reaches zero.
    EXPECT_LT(c->characterLocomotion.currentLocomotionSystem()->dashVelocity.magnitude(), 4);
    EXPECT_GT(c->transform()->position().z - z0, 5);

    // Busy: refused, nothing fired.
    c->characterLocomotion.isBusy = true;
    EXPECT_FALSE(c->Dash(Vector3::forward, 10, 0.2f, 5));
    EXPECT_EQ(dashes, 1);
}

TEST_F(CharacterTest, DashAtTimeScaleZeroUsesTheLimit) {
    Floor();
    auto* c = Make();
    Step(2);
    engine::Time::SetTimeScale(0);
    // A frame has to run at scale 0 so that the dash reads a frame time of zero.
    Step(1);
    ASSERT_TRUE(c->Dash(Vector3::right, 10, 0.2f, 5));
    const Vector3 v = c->characterLocomotion.currentLocomotionSystem()->dashVelocity;
    EXPECT_TRUE(std::isfinite(v.x));
    // With a zero frame time the start speed formula is 0 / 0. Its limit for ever shorter frames
    // is impulse times drag, 10 * 5 = 50.
    EXPECT_NEAR(v.x, 50, 1e-3f);
    // The scale is set through a static call, not on this test's objects, so it is put back here.
    engine::Time::SetTimeScale(1);
}

TEST_F(CharacterTest, TeleportWithRotationFacesItAndStandsStill) {
    Floor();
    auto* c = Make();
    Step(2);
    const Quaternion facing = Quaternion::Euler(0, 90, 0);
    c->characterLocomotion.Teleport({3, 0.1f, 3}, facing);
    Step(30);
    EXPECT_NEAR(c->transform()->position().x, 3, 0.01f);
    EXPECT_NEAR(c->transform()->position().z, 3, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(c->transform()->rotation(), facing), 0, 0.1f);
    // A yaw of 90 degrees turns +z to +x. The movement direction must follow the new facing, or
    // the character would turn back towards its old one.
    EXPECT_NEAR(c->characterLocomotion.GetMovementDirection().x, 1, 1e-4f);
}

TEST_F(CharacterTest, MotionAndControllability) {
    Floor();
    auto* c = Make();
    struct Case {
        float speed;
        bool canRun;
        int motion;
    };
    // No speed gives 0, and a slow one gives 1. At 2.5 the result is 2 only if running is allowed,
    // otherwise 1. Even 0.1 counts as moving.
    for (const Case& k :
         {Case{0, true, 0}, Case{1.5f, true, 1}, Case{2.5f, true, 2}, Case{2.5f, false, 1}, Case{0.1f, false, 1}}) {
        c->characterLocomotion.canRun = k.canRun;
        // The state is written directly and no frame is stepped, so locomotion cannot replace the
        // speed before it is read.
        c->characterState.forwardSpeed = Vector3(0, 0, k.speed);
        EXPECT_EQ(c->GetCharacterMotion(), k.motion) << k.speed << " " << k.canRun;
    }
    std::vector<bool> changes;
    c->onIsControllable.AddListener([&](bool v) { changes.push_back(v); });
    c->characterLocomotion.SetIsControllable(true);  // unchanged: silent
    c->characterLocomotion.SetIsControllable(false);
    c->characterLocomotion.SetIsControllable(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(CharacterTest, SaveRecordKeysAndPlacement) {
    Floor();
    auto* npc = Make({2, 1.1f, 0});
    auto* player = Make<PlayerCharacter>({0, 1.1f, 0}, "Player");
    EXPECT_EQ(npc->GetUniqueName(), "character:" + npc->GetID());
    // 36 characters is the length of a GUID in text form: 32 hex digits and 4 dashes.
    EXPECT_EQ(npc->GetID().size(), 36u);
    // The player's key is fixed and does not contain its ID, so its record can be found again by a
    // player object with another ID.
    EXPECT_EQ(player->GetUniqueName(), "character:player");
    EXPECT_NE(player->GetComponent<Orvane::Core::HookPlayer>(), nullptr);

    npc->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto record = npc->GetSaveData();
    const std::string json = npc->GetSaveDataType().Write(*record);
    // Searching backwards from index 0 can match only at the very start, so this checks that the
    // text begins with the position.
    EXPECT_EQ(json.rfind("{\"position\":{\"x\":2", 0), 0u) << json;
    EXPECT_NE(json.find("\"rotation\":{\"x\":"), std::string::npos) << json;

    auto moved = std::make_shared<Character::SaveData>();
    moved->position = {7, 0.1f, -3};
    moved->rotation = Quaternion::Euler(0, 180, 0);
    npc->OnLoad(moved);
    EXPECT_NEAR(npc->transform()->position().x, 7, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(npc->transform()->rotation(), moved->rotation), 0, 0.1f);
    npc->OnLoad(nullptr);  // another type: ignored
    EXPECT_NEAR(npc->transform()->position().x, 7, 1e-4f);
    // Reset returns to the placement the character began with: x = 2 and no rotation, not the 90
    // degrees set later or the loaded record.
    npc->ResetData();
    EXPECT_NEAR(npc->transform()->position().x, 2, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(npc->transform()->rotation(), Quaternion::identity), 0, 0.1f);

    // A damaged rotation keeps the current one.
    moved->rotation = Quaternion(0, 0, 0, 0);
    npc->OnLoad(moved);
    EXPECT_NEAR(Quaternion::Angle(npc->transform()->rotation(), Quaternion::identity), 0, 0.1f);
}

TEST_F(CharacterTest, ThePlayerTakesTheLoadPlacementOnce) {
    Floor();
    // The pending placement is static and must be set before the player is created. The first
    // player takes it and clears `active`, so the second keeps the position it was built with.
    PlayerCharacter::ON_LOAD_SCENE_DATA = Character::OnLoadSceneData({4, 0.1f, 4}, Quaternion::Euler(0, 45, 0));
    auto* first = Make<PlayerCharacter>({0, 1.1f, 0}, "Player");
    EXPECT_NEAR(first->transform()->position().x, 4, 1e-4f);
    EXPECT_FALSE(PlayerCharacter::ON_LOAD_SCENE_DATA.active);
    auto* second = Make<PlayerCharacter>({-4, 1.1f, 0}, "Player2");
    EXPECT_NEAR(second->transform()->position().x, -4, 1e-4f);
}

TEST_F(CharacterTest, ReleasedInputDecaysAndSnapsToZero) {
    Floor();
    auto* p = Make<PlayerCharacter>({0, 1.1f, 0}, "Player");
    p->direction = Vector3(1, 0, 0);
    Step(25);  // 0.5 s with no key held: smoothing time 0.5
    // Critically damped with omega = 2 / 0.5: (1 + omega t) e^(-omega t) = 3 e^-2 at t = 0.5 s.
    EXPECT_NEAR(p->direction.x, 3 * std::exp(-2.f), 0.02f);
    Step(100);
    // Smoothing alone would still leave about 11 * e^-10 = 0.0005 after 2.5 s, so an exact zero
    // needs the snap.
    EXPECT_EQ(p->direction.x, 0);
    EXPECT_EQ(p->direction.magnitude(), 0);
}

TEST_F(CharacterTest, TargetArrivesInsideTheThresholdWithTheFinalRotation) {
    Floor();
    auto* c = Make();
    Step(2);
    int finished = 0;
    const Vector3 goal(0, 0, 6);
    c->characterLocomotion.SetTarget(goal, {true, Vector3::left}, 0.5f, [&] { ++finished; });
    // The walk covers about 5.5 m at 4 m/s, roughly 1.4 s; the rest of the 3 s leaves time for the
    // final turn.
    Step(150);
    EXPECT_EQ(finished, 1);
    const Vector3 p = c->transform()->position();
    // Distance is measured on the ground plane, since the height at which the character stands
    // differs slightly from the goal's.
    EXPECT_LE(std::sqrt((p.x - goal.x) * (p.x - goal.x) + (p.z - goal.z) * (p.z - goal.z)), 0.5f + 1e-3f);
    EXPECT_GT(p.z, 5);  // walked there, not stopped short
    EXPECT_NEAR(Quaternion::Angle(c->transform()->rotation(), Quaternion::LookRotation(Vector3::left)), 0, 0.1f);

    // 0.03 away: the threshold is never below 0.05, so it stops at once.
    const Vector3 here = c->transform()->position();
    c->characterLocomotion.SetTarget(here + Vector3(0.03f, 0, 0), {}, 0, [&] { ++finished; });
    Step(1);
    EXPECT_EQ(finished, 2);
    Step(20);
    // The callback belongs to one order and must not run again while the character stays at its
    // target.
    EXPECT_EQ(finished, 2);
    EXPECT_NEAR(c->transform()->position().x, here.x, 0.05f);
}

TEST_F(CharacterTest, RotationTurnsInPlaceWithItsPivot) {
    Floor();
    auto* c = Make();
    Step(2);
    const Vector3 start = c->transform()->position();
    c->characterLocomotion.SetRotation(Vector3::right);
    Step(1);
    auto* system = c->characterLocomotion.currentLocomotionSystem();
    EXPECT_NEAR(system->pivotSpeed, 0, 1e-5f);  // at right angles: |forward . desired| < 0.1
    Step(20);
    EXPECT_NEAR(Quaternion::Angle(c->transform()->rotation(), Quaternion::LookRotation(Vector3::right)), 0, 0.1f);
    EXPECT_NEAR(system->pivotSpeed, 0, 1e-5f);  // facing it: r = 0
    c->characterLocomotion.SetRotation(Vector3::left);  // behind the character: the sign only
    Step(1);
    // With the target exactly behind, either side is a valid way to turn, so only the size is
    // checked.
    EXPECT_FLOAT_EQ(std::abs(c->characterLocomotion.currentLocomotionSystem()->pivotSpeed), 1);
    EXPECT_NEAR(c->transform()->position().x, start.x, 1e-3f);
    EXPECT_NEAR(c->transform()->position().z, start.z, 1e-3f);
}

TEST_F(CharacterTest, JumpAndLandingIgnitersHearARealCharacter) {
    // The igniters sit on a child of the character and find it as their invoker.
    Floor();
    auto* c = Make();
    std::vector<std::string> fired;
    // Connects one igniter to the trigger on its own object and records each run as the name plus
    // the target's name, for example "jump Npc", or the name alone when there is no target.
    auto rig = [&](auto* igniter, const char* name) {
        igniter->character = Orvane::Core::TargetCharacter(Orvane::Core::TargetCharacter::Target::Invoker);
        auto* trigger = igniter->gameObject()->template GetComponent<Orvane::Core::Trigger>();
        trigger->igniters.Set(Orvane::Core::Trigger::ALL_PLATFORMS_KEY, engine::Ref<Orvane::Core::Igniter>(igniter));
        trigger->onExecute.AddListener([&fired, name](GameObject* target) {
            fired.push_back(std::string(name) + (target ? " " + target->name : ""));
        });
    };
    // The object stays inactive while it is built. Its igniter must have its character selector
    // and its trigger entry before it wakes, so SetActive(true) comes after rig.
    auto dormant = [&](const char* name) {
        auto* go = GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetParent(c->transform());
        go->AddComponent<Orvane::Core::Trigger>();
        return go;
    };
    GameObject* onJump = dormant("On jump");
    rig(onJump->AddComponent<Orvane::Core::IgniterOnJump>(), "jump");
    GameObject* onLand = dormant("On land");
    rig(onLand->AddComponent<Orvane::Core::IgniterOnLand>(), "land");
    onJump->SetActive(true);
    onLand->SetActive(true);
    Step(50);  // past the start delay
    // The character has settled onto the floor by now, and that must not have fired the landing
    // igniter.
    ASSERT_TRUE(fired.empty());
    c->Jump();
    Step(1);
    EXPECT_EQ(fired, std::vector<std::string>{"jump Npc"});
    Step(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"jump Npc", "land Npc"}));

    // Gone igniters stop listening; the character's own listeners keep working.
    engine::Object::Destroy(onJump);
    engine::Object::Destroy(onLand);
    Step(30);
    int jumps = 0;
    c->onJump().AddListener([&](int) { ++jumps; });
    c->Jump();
    Step(100);
    EXPECT_EQ(jumps, 1);
    // The second jump and its landing add nothing: still only the two entries from before the
    // igniters were destroyed.
    EXPECT_EQ(fired.size(), 2u);
}

}  // namespace
