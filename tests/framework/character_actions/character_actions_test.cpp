// Character actions and conditions run in action lists: dash clips by direction, moves to a
// marker and their cancelling, turning in place, property changes, the free-space capsule, the
// fresh facing selector per run, and nothing done without a character.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "framework/character_actions/character_actions.h"
#include "framework/character_actions/character_conditions.h"
#include "framework/core/actions.h"
#include "framework/core/hooks.h"
#include "framework/core/iactions_list.h"
#include "framework/core/trigger.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variable_assets.h"
#include "framework/variables/variables_manager.h"
#include "framework/characters/character_head_track.h"
#include "tests/framework/characters/humanoid_fixture.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using namespace Orvane::Characters;
using Orvane::Core::TargetCharacter;

// Runs character actions and conditions against plain characters: a CharacterController capsule
// and a Character, with no model. Actions are components on one shared host object and act on the
// invoker passed to InstantExecute, Check or a list's Execute. A list needs Step() to move past
// actions that wait; a step is 0.02 s, so the step counts in the tests are durations. Simulated
// keys work only after Input() is called. Static state in the lists, markers and input is reset
// around each test.
class CharacterActionsTest : public testing_support::EngineTest {
protected:
    CharacterActionsTest() { Orvane::Core::Actions::IS_BLOCKING_ACTION_RUNNING = false; }
    // Runs even when an assertion ends a test early, so the marker flag cannot leak into the next
    // test. The static Input keeps a pointer to the `input` member, which is destroyed after this
    // body, so the backend has to be dropped here.
    ~CharacterActionsTest() override {
        NavigationMarker::debugDraw = false;
        engine::Input::SetBackend(nullptr);
        engine::Input::Reset();
    }
    // The box is 1 m thick and centred at -0.5, which puts its top surface at y = 0. It reaches 30
    // m from the origin along x and z.
    GameObject* Floor() {
        auto* go = GameObject::Create("Floor");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
        return go;
    }
    // The capsule's centre is 1 m above the object's origin, so the transform's position is at the
    // feet. The default height of 0.08 is just above the floor's surface.
    Character* Npc(Vector3 at = {0, 0.08f, 0}, const char* name = "Npc") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->center = Vector3(0, 1, 0);
        cc->radius = 0.3f;
        auto* c = go->AddComponent<Character>();
        c->save = false;
        return c;
    }
    // The host is created on first use and then shared by the test's actions, so several of one
    // type can sit on the same object. Use the returned pointer; looking a component up by type
    // may give another one.
    template <class A> A* Action(GameObject* on = nullptr) {
        if (!on) on = host_ ? host_ : (host_ = GameObject::Create("Actions"));
        return on->AddComponent<A>();
    }
    // Every action aimed at the invoker, run as one list.
    Orvane::Core::Actions* List(std::vector<Orvane::Core::IAction*> actions) {
        // The order of the vector is the order of execution. The list gets its own object, apart
        // from the host that holds the actions.
        auto* a = GameObject::Create("List")->AddComponent<Orvane::Core::Actions>();
        for (auto* x : actions) a->actionsList->actions.emplace_back(x);
        return a;
    }
    static TargetCharacter Invoker() { return TargetCharacter(TargetCharacter::Target::Invoker); }
    // Must be called before the first step that should see a key. The backend supplies the key
    // states, and the hook starts a new input frame in the Input phase of each engine frame;
    // without it Step() would not refresh them.
    void Input() {
        engine::Input::Reset();
        engine::Input::SetBackend(&input);
        engine.AddPhaseHook(engine::FramePhase::Input,
                            [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
    }

    GameObject* host_ = nullptr;
    engine::SimulatedInput input;
};

// The cases sit one degree either side of 45 and 135 degrees, which pins the borders between the
// four clips. The second half sends a dash through the action itself, first on a free character
// and then on a busy one.
TEST_F(CharacterActionsTest, DashClipFollowsTheDirectionAgainstTheFacing) {
    using Clip = ActionCharacterDash::Clip;
    struct Case {
        float yaw;  // of the dash, degrees from the facing (positive turns right)
        Clip clip;
    };
    // The facing is turned by 30 degrees so that the result has to be relative to it. A dash at 44
    // degrees points to 74 in the world: forward for this character, but right if measured from
    // +z.
    const Vector3 facing = Quaternion::Euler(0, 30, 0) * Vector3::forward;
    for (const Case& k : {Case{0, Clip::Forward}, Case{44, Clip::Forward}, Case{-44, Clip::Forward},
                          Case{-100, Clip::Left}, Case{-46, Clip::Left}, Case{100, Clip::Right},
                          Case{134, Clip::Right}, Case{136, Clip::Backward}, Case{180, Clip::Backward},
                          Case{-136, Clip::Backward}}) {
        SCOPED_TRACE(k.yaw);
        // The vector is 3 long on purpose: the choice must depend on direction alone, not on a
        // unit-length input.
        const Vector3 dash = Quaternion::Euler(0, 30 + k.yaw, 0) * Vector3::forward * 3;
        EXPECT_EQ(ActionCharacterDash::ChooseClip(dash, facing), k.clip);
    }

    // Through the action: a dash toward a position; a busy character is not dashed.
    Floor();
    Character* c = Npc();
    Step(30);
    auto* dash = Action<ActionCharacterDash>();
    dash->character = Invoker();
    dash->direction = ActionCharacterDash::Direction::TowardsPosition;
    dash->position = Orvane::Core::TargetPosition(Orvane::Core::TargetPosition::Target::Position);
    // Seen from the origin this is about 89 degrees to the left of +z, well inside the left range
    // of 45 to 135 degrees.
    dash->position.targetPosition = {-5, 0, 0.08f};
    int dashes = 0;
    c->onDash.AddListener([&] { ++dashes; });
    EXPECT_TRUE(dash->InstantExecute(c->gameObject(), {}, 0));
    EXPECT_EQ(dashes, 1);
    EXPECT_EQ(dash->lastClip, Clip::Left);  // -x is to the left of +z
    c->characterLocomotion.isBusy = true;
    // A value this target could never produce. Left would be chosen again, so leaving the old Left
    // in place would not show whether a clip had been picked.
    dash->lastClip = Clip::Backward;
    // A refused dash still reports completion, so a busy character does not hold up the rest of a
    // list.
    EXPECT_TRUE(dash->InstantExecute(c->gameObject(), {}, 0));
    EXPECT_EQ(dashes, 1);
    EXPECT_EQ(dash->lastClip, Clip::Backward);  // refused: no clip chosen
}

// Follows one move from start to end: control is taken while walking, the list finishes inside the
// stop distance, control returns, and the character ends up facing the way the marker does.
TEST_F(CharacterActionsTest, MoveToAMarkerWaitsAndGivesControlBack) {
    Floor();
    Character* c = Npc();
    auto* markerObject = GameObject::Create("Marker");
    markerObject->transform()->SetPosition({0, 0.08f, 6});
    // A yaw of 90 degrees turns the marker's forward to +x, which is what the final angle check
    // compares with.
    markerObject->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* marker = markerObject->AddComponent<NavigationMarker>();
    marker->stopThreshold = 1;
    auto* move = Action<ActionCharacterMoveTo>();
    move->target = Invoker();
    move->moveTo = ActionCharacterMoveTo::MOVE_TO::Marker;
    move->marker = marker;
    // Deliberately smaller than the marker's 1 m. The two distance checks below tell them apart:
    // stopping at 0.2 would fail the lower limit of 0.5.
    move->stopThreshold = 0.2f;
    Orvane::Core::Actions* list = List({move});
    Step(2);
    bool finished = false;
    list->onFinish.AddListener([&] { finished = true; });
    list->Execute(c->gameObject(), {});
    Step(5);
    EXPECT_FALSE(c->IsControllable());
    // At most 300 steps, or 6 s, for a walk of 6 m; a move that never arrives fails the assertion
    // instead of looping forever.
    for (int i = 0; i < 300 && !finished; ++i) Step();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(c->IsControllable());
    // Height is removed before measuring, so the 0.08 the character stands above zero does not
    // count as distance.
    const float left = Vector3::Distance(Vector3::Scale(c->transform()->position(), {1, 0, 1}), {0, 0, 6});
    EXPECT_LT(left, 1.05f);  // the marker's threshold, the larger one
    EXPECT_GT(left, 0.5f);
    // Finishing the list does not mean the turn is done, so the character gets another second to
    // reach the marker's yaw.
    Step(50);
    EXPECT_LT(Vector3::Angle(c->transform()->forward(), Vector3::right), 2);
}

// Three actions in a row, with the cancellable move in the middle. Cancelling has to end the whole
// list, not just skip to the next action, and has to hand control back.
TEST_F(CharacterActionsTest, ACancelledMoveEndsItsListOnlyAfterTheDelay) {
    Input();
    Floor();
    Character* c = Npc();
    auto* first = Action<ActionCharacterProperies>();  // index 0, so the move sits at index 1
    first->target = Invoker();
    first->changeProperty = ActionCharacterProperies::CHANGE_PROPERTY::CanRun;
    first->valueBool = Orvane::Variables::BoolProperty(true);
    auto* move = Action<ActionCharacterMoveTo>();
    move->target = Invoker();
    // Too far to reach in the 55 steps (1.1 s) used here, so the list can only finish through the
    // cancel.
    move->position = {0, 0.08f, 40};
    move->cancelable = true;
    move->cancelDelay = 1;
    auto* after = Action<ActionCharacterProperies>();
    after->target = Invoker();
    after->changeProperty = ActionCharacterProperies::CHANGE_PROPERTY::JumpTimes;
    // Seven is easy to tell from the character's starting value of 1, so reading jumpTimes later
    // shows whether this action ran.
    after->valueNumber = Orvane::Variables::NumberProperty(7.f);
    Orvane::Core::Actions* list = List({first, move, after});
    int finishes = 0;
    list->onFinish.AddListener([&] { ++finishes; });
    Step(2);
    list->Execute(c->gameObject(), {});
    input.PressKey(engine::KeyCode::E);  // held from the start: ignored for the first second
    // 40 steps are 0.8 s, still inside the 1 s delay. The 15 that follow bring it to 1.1 s, just
    // past it.
    Step(40);
    EXPECT_EQ(finishes, 0);
    EXPECT_FALSE(c->IsControllable());
    Step(15);  // past the delay: the held key cancels
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(c->IsControllable());
    EXPECT_EQ(c->characterLocomotion.jumpTimes, 1);  // the list ended: the last action never ran
    input.ReleaseKey(engine::KeyCode::E);
    // Taken right after the cancel. Over the next second the character may coast up to 0.3 m, but
    // a move still in force would carry it much further.
    const Vector3 at = c->transform()->position();
    Step(50);
    EXPECT_EQ(finishes, 1);  // not restarted
    EXPECT_LT(Vector3::Distance(c->transform()->position(), at), 0.3f);  // stopped where it was
}

// The target is straight behind, so the turn is 180 degrees. At 540 degrees per second it takes
// 0.333 s: unfinished after 15 steps (0.30 s), done after 18 (0.36 s).
TEST_F(CharacterActionsTest, RotateTowardsWaitsForTheTurnThenRestoresControl) {
    Floor();
    Character* c = Npc();
    Step(2);
    auto* turn = Action<ActionCharacterRotateTowards>();
    turn->character = Invoker();
    turn->target = Orvane::Core::TargetPosition(Orvane::Core::TargetPosition::Target::Position);
    turn->target.targetPosition = {0, 0, -5};
    Orvane::Core::Actions* list = List({turn});
    bool finished = false;
    list->onFinish.AddListener([&] { finished = true; });
    list->Execute(c->gameObject(), {});
    // The duration is worked out when the action starts, inside Execute, so it can be read before
    // any step.
    EXPECT_NEAR(turn->duration, 180.f / 540.f, 1e-3f);
    EXPECT_FALSE(c->IsControllable());
    Step(15);  // 0.30 s
    EXPECT_FALSE(finished);
    Step(3);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(c->IsControllable());
    EXPECT_LT(Vector3::Angle(c->transform()->forward(), Vector3::back), 1);
}

// One action is reused for every property. Each run writes one property and checks the matching
// field on the character, its locomotion or its controller.
TEST_F(CharacterActionsTest, PropertiesAreWrittenFromTheirValues) {
    Floor();
    Character* c = Npc();
    using P = ActionCharacterProperies::CHANGE_PROPERTY;
    auto* a = Action<ActionCharacterProperies>();
    a->target = Invoker();
    // Sets both the number and the flag each time, so nothing is left over from the previous run.
    // The chosen property decides which of the two is read.
    const auto run = [&](P p, float number, bool flag = false) {
        a->changeProperty = p;
        a->valueNumber = Orvane::Variables::NumberProperty(number);
        a->valueBool = Orvane::Variables::BoolProperty(flag);
        EXPECT_TRUE(a->InstantExecute(c->gameObject(), {}, 0));
    };
    CharacterLocomotion& l = c->characterLocomotion;
    run(P::JumpTimes, 2.9f);
    EXPECT_EQ(l.jumpTimes, 2);
    run(P::JumpTimes, -0.5f);
    EXPECT_EQ(l.jumpTimes, -1);  // floor, not truncation
    run(P::Height, 1.2f);
    auto* cc = c->GetComponent<engine::CharacterController>();
    EXPECT_FLOAT_EQ(cc->height, 1.2f);
    // The centre moves to half the new height, 1.2 / 2 = 0.6, from the 1 set by Npc(). This keeps
    // the bottom of the capsule at the feet instead of lifting it or sinking it into the floor.
    EXPECT_EQ(cc->center, Vector3(0, 0.6f, 0));
    run(P::SetRunSpeed, 7);
    EXPECT_FLOAT_EQ(l.runSpeed, 7);
    run(P::Gravity, -3);
    EXPECT_FLOAT_EQ(l.gravity, -3);
    run(P::MaxFallSpeed, -20);
    EXPECT_FLOAT_EQ(l.maxFallSpeed, -20);
    run(P::JumpForce, 9);
    EXPECT_FLOAT_EQ(l.jumpForce, 9);
    run(P::CanJump, 0, false);
    EXPECT_FALSE(l.canJump);
    run(P::CanRun, 0, false);
    EXPECT_FALSE(l.canRun);
    run(P::IsControllable, 0, false);
    EXPECT_FALSE(c->IsControllable());
}

// The condition asks whether a capsule of the given size fits where the character stands. The
// character's own colliders must not count, while a wall one millimetre inside must.
TEST_F(CharacterActionsTest, CapsuleConditionIgnoresTheCharacterAndSeesAWallWithinAMillimetre) {
    Floor();
    Character* c = Npc({0, 0, 0});
    // Its box lies inside the tested capsule, 1 m up and 0.2 m back. All the fitting cases would
    // fail if only the character's own controller were ignored and not its children.
    auto* child = GameObject::Create("Backpack");
    child->transform()->SetParent(c->transform(), false);
    child->transform()->SetLocalPosition({0, 1, -0.2f});
    child->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.4f, 0.2f};
    auto* wallObject = GameObject::Create("Wall");
    auto* wall = wallObject->AddComponent<engine::BoxCollider>();
    wall->size = {0.2f, 3, 3};
    auto* fits = Action<ConditionCharacterCapsule>();
    fits->character = Invoker();
    fits->height = 1.8f;
    fits->radius = 0.3f;
    // The floor is just below the capsule's bottom (lifted by 0.01).
    struct Case {
        float gap;  // from the capsule's side to the wall's face
        bool fits;
    };
    for (const Case& k : {Case{0.001f, true}, Case{-0.001f, false}, Case{0.05f, true}}) {
        SCOPED_TRACE(k.gap);
        // The wall is 0.2 thick, so its near face is 0.1 before its centre. With a gap of 0.001
        // the centre is at 0.401 and the face at 0.301, just clear of the 0.3 radius; with -0.001
        // the face is at 0.299 and overlaps. The check has to see the new position without a step
        // in between.
        wallObject->transform()->SetPosition({0.3f + k.gap + 0.1f, 1, 0});
        EXPECT_EQ(fits->Check(c->gameObject()), k.fits);
    }
    auto* none = Action<ConditionCharacterCapsule>();
    none->character = Invoker();
    // Without a character there is nothing to measure around, and the answer is "does not fit".
    EXPECT_FALSE(none->Check(GameObject::Create("Nobody")));
}

// The authored target is "the invoker", which means something only during the call. Each run
// therefore resolves it into a selector holding that invoker's transform and gives the result to
// the character, leaving the authored one as it was.
TEST_F(CharacterActionsTest, EachDirectionRunGetsItsOwnSelector) {
    Floor();
    Character* c = Npc();
    auto* face = Action<ActionCharacterDirection>();
    // The character is named directly because here the invoker is the thing to face, not the one
    // who turns.
    face->character = TargetCharacter(TargetCharacter::Target::Character);
    face->character.character = c;
    face->direction = CharacterLocomotion::FACE_DIRECTION::Target;
    face->directionTarget = Orvane::Core::TargetPosition(Orvane::Core::TargetPosition::Target::Invoker);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetPosition({4, 0, 0});
    b->transform()->SetPosition({-4, 0, 0});
    // Asks with a null invoker, as a reader outside the action would. This gives the right point
    // only if the selector already holds a concrete transform.
    const auto faced = [&] {
        return c->characterLocomotion.faceDirectionTarget.GetPosition(nullptr, Orvane::Core::OffsetSpace::World);
    };
    face->InstantExecute(a, {}, 0);
    EXPECT_EQ(face->lastSelector.targetTransform.Get(), a->transform());
    EXPECT_EQ(faced(), Vector3(4, 0, 0));
    face->InstantExecute(b, {}, 0);
    EXPECT_EQ(face->lastSelector.targetTransform.Get(), b->transform());
    EXPECT_EQ(faced(), Vector3(-4, 0, 0));  // the second invoker's, not the first one's
    EXPECT_EQ(face->directionTarget.target, Orvane::Core::TargetPosition::Target::Invoker);  // as authored
    EXPECT_EQ(c->characterLocomotion.faceDirection, CharacterLocomotion::FACE_DIRECTION::Target);
}

// Runs the actions with an invoker that has no Character. None may wait or fail, and none may fall
// back on the one character that does exist in the scene.
TEST_F(CharacterActionsTest, WithoutACharacterEveryActionCompletesAndDoesNothing) {
    Floor();
    Character* bystander = Npc({5, 0.08f, 0}, "Bystander");
    Step(2);
    // Later compared exactly, so even a slight movement would show. The two steps before it let
    // the character come to rest first.
    const Vector3 at = bystander->transform()->position();
    std::vector<Orvane::Core::IAction*> all = {
        Action<ActionCharacterJump>(),   Action<ActionCharacterDash>(),       Action<ActionCharacterDirection>(),
        Action<ActionCharacterFollow>(),
        Action<ActionCharacterMoveTo>(), Action<ActionCharacterProperies>(),  Action<ActionCharacterRagdoll>(),
        Action<ActionCharacterRotateTowards>(), Action<ActionCharacterTeleport>(), Action<ActionCharacterMount>(),
        Action<ActionPlayerMovementInput>(), Action<ActionHeadTrack>()};
    // No player hook exists, so the default "Player" selectors yield nothing.
    Orvane::Core::Actions* list = List(all);
    bool finished = false;
    list->onFinish.AddListener([&] { finished = true; });
    list->Execute(GameObject::Create("Invoker"), {});
    // Three steps for twelve actions: those that complete at once do not take a frame each.
    Step(3);
    EXPECT_TRUE(finished);
    EXPECT_EQ(bystander->transform()->position(), at);
    EXPECT_TRUE(bystander->IsControllable());
    auto* property = Action<ConditionCharacterProperty>();
    property->target = TargetCharacter(TargetCharacter::Target::Invoker);
    // With no character the property condition answers true and the busy condition below answers
    // false, so the two cannot be assumed to treat a missing character alike.
    EXPECT_TRUE(property->Check(GameObject::Create("Nobody")));
    auto* busy = Action<ConditionCharacterBusy>();
    EXPECT_FALSE(busy->Check(nullptr));
}

}  // namespace

namespace {

// The drawing exists only while the static flag is on. The test goes through off, on, behind the
// camera and off again, checking the marker's shape and its label at each stage.
TEST_F(CharacterActionsTest, MarkersAreDrawnWithTheirLabelOnlyWhileTheFlagIsOn) {
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 2, -5});
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<Orvane::Core::HookCamera>();
    auto* marker = GameObject::Create("Stop")->AddComponent<NavigationMarker>();
    marker->transform()->SetPosition({1, 0, 4});
    marker->label = "Bus stop";
    marker->color = engine::Color::red;
    Step(2);
    EXPECT_EQ(marker->drawnMarker(), nullptr);  // off by default

    // The flag is shared by all markers. The drawing is not made by this assignment but during the
    // steps that follow.
    NavigationMarker::debugDraw = true;
    Step(2);
    ASSERT_NE(marker->drawnMarker(), nullptr);
    ASSERT_NE(marker->drawnLabel(), nullptr);
    auto* renderer = marker->drawnMarker()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->drawnMaterial()->color, engine::Color::red);
    EXPECT_EQ(marker->drawnLabel()->text, "Bus stop");
    // The marker lies at (1, 0, 4), so the label is anchored to a point 0.4 above it. The label's
    // position is compared directly in screen pixels.
    const Vector3 screen = cameraObject->GetComponent<engine::Camera>()->WorldToScreenPoint({1, 0.4f, 4});
    const engine::Vector2 at = marker->drawnLabel()->GetComponent<engine::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, screen.x, 0.01f);
    EXPECT_NEAR(at.y, screen.y, 0.01f);
    EXPECT_TRUE(marker->drawnLabel()->gameObject()->activeSelf());
    // The drawing has no collider: it is never in a character's way.
    EXPECT_EQ(marker->drawnMarker()->GetComponentInChildren<engine::Collider>(), nullptr);

    // Behind the camera the label is hidden; the flag off removes the drawing.
    marker->transform()->SetPosition({0, 0, -10});
    // The camera is at z = -5 looking along +z and the marker is now at z = -10. Points behind a
    // camera still project to screen coordinates, so the label has to be hidden explicitly.
    Step();
    EXPECT_FALSE(marker->drawnLabel()->gameObject()->activeSelf());
    NavigationMarker::debugDraw = false;
    Step(2);
    EXPECT_EQ(marker->drawnMarker(), nullptr);
    EXPECT_EQ(marker->drawnLabel(), nullptr);
}

}  // namespace

namespace {

// Steps are raised by hand through onStep, so no walking is needed. With the left foot chosen,
// Left and Any fire and Right does not, giving two calls.
TEST_F(CharacterActionsTest, StepIgniterFiresOnTheChosenFootOnly) {
    Floor();
    Character* c = Npc();
    GameObject* go = GameObject::Create("Steps");
    // Kept inactive while it is being put together, so the trigger and igniter only start up once
    // the character and the foot are set.
    go->SetActive(false);
    auto* trigger = go->AddComponent<Orvane::Core::Trigger>();
    auto* igniter = go->AddComponent<IgniterCharacterStep>();
    trigger->igniters.Set(Orvane::Core::Trigger::ALL_PLATFORMS_KEY, engine::Ref<Orvane::Core::Igniter>(igniter));
    igniter->character = TargetCharacter(TargetCharacter::Target::Character);
    igniter->character.character = c;
    igniter->step = CharacterLocomotion::STEP::Left;
    std::vector<GameObject*> fired;
    trigger->onExecute.AddListener([&](GameObject* target) { fired.push_back(target); });
    go->SetActive(true);
    Step();
    using S = CharacterLocomotion::STEP;
    c->onStep.Invoke(S::Left);
    c->onStep.Invoke(S::Right);
    c->onStep.Invoke(S::Any);  // a step of no particular foot counts for either
    ASSERT_EQ(fired.size(), 2u);
    // The trigger receives the character that took the step as its target, not the object carrying
    // the igniter.
    EXPECT_EQ(fired[0], c->gameObject());
    // Destruction needs a step to take effect. The character outlives the igniter, so the igniter
    // must have left onStep by then, or the next step would call into a destroyed object.
    engine::Object::Destroy(go);
    Step();
    c->onStep.Invoke(S::Left);  // no longer listened to
    EXPECT_EQ(fired.size(), 2u);
}

// Three independent parts: a teleport to a turned transform, mounting and dismounting, and the
// player's input settings. The first two act on the invoker, the last on the player.
TEST_F(CharacterActionsTest, TeleportMountAndPlayerInputChangeTheirCharacter) {
    Floor();
    Character* c = Npc();
    auto* playerObject = GameObject::Create("Player");
    playerObject->transform()->SetPosition({5, 0.08f, 0});
    playerObject->AddComponent<engine::CharacterController>()->center = Vector3(0, 1, 0);
    auto* player = playerObject->AddComponent<PlayerCharacter>();
    player->save = false;
    Step(2);

    auto* spot = GameObject::Create("Spot");
    spot->transform()->SetPosition({3, 0.08f, 3});
    // A yaw of -90 degrees makes the spot's forward -x, the direction the character must face
    // after a teleport with rotate on.
    spot->transform()->SetRotation(Quaternion::Euler(0, -90, 0));
    auto* teleport = Action<ActionCharacterTeleport>();
    teleport->character = Invoker();
    teleport->position = Orvane::Core::TargetPosition(Orvane::Core::TargetPosition::Target::Transform);
    teleport->position.targetTransform = spot->transform();
    teleport->rotate = true;
    teleport->InstantExecute(c->gameObject(), {}, 0);
    // Checking after 0.4 s instead of at once shows that the character's own movement does not
    // pull it back to where it was.
    Step(20);
    EXPECT_LT(Vector3::Distance(c->transform()->position(), {3, 0.08f, 3}), 0.05f);
    EXPECT_LT(Vector3::Angle(c->transform()->forward(), Vector3::left), 1);

    // `mounted` is left at its default, which is true. Mounting turns off both the Character
    // component and collision detection, and dismounting has to restore both.
    auto* mount = Action<ActionCharacterMount>();
    mount->character = Invoker();
    mount->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(c->GetComponent<engine::CharacterController>()->detectCollisions);
    mount->mounted = false;
    mount->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(c->GetComponent<engine::CharacterController>()->detectCollisions);

    using T = PlayerCharacter::INPUT_TYPE;
    // This local hides the fixture's `input` member, which the test does not need as it never
    // calls Input().
    auto* input = Action<ActionPlayerMovementInput>();
    input->inputType = T::SideScrollZ;
    input->invertAxis = true;
    input->mouseButton = PlayerCharacter::MOUSE_BUTTON::RightClick;
    // No invoker is passed; the action finds the player through its own default selector.
    input->InstantExecute(nullptr, {}, 0);
    EXPECT_EQ(player->inputType, T::SideScrollZ);
    EXPECT_TRUE(player->invertAxis);
    EXPECT_EQ(player->mouseButtonMove, PlayerCharacter::MOUSE_BUTTON::LeftClick);  // only for pointer modes
    input->inputType = T::PointAndClick;
    // Set opposite to what the player now holds, so the last check can tell an ignored value from
    // one written again.
    input->invertAxis = false;
    input->InstantExecute(nullptr, {}, 0);
    EXPECT_EQ(player->mouseButtonMove, PlayerCharacter::MOUSE_BUTTON::RightClick);
    EXPECT_TRUE(player->invertAxis);  // only for the side-scroll modes
}

// Changes how the character moves between checks and asks the same condition about different
// properties, so each answer has to come from its current state.
TEST_F(CharacterActionsTest, PropertyConditionsReadMotionAndFlags) {
    Floor();
    Character* c = Npc();
    Step(5);
    auto* is = Action<ConditionCharacterProperty>();
    is->target = Invoker();
    using P = ConditionCharacterProperty::CharacterProperty;
    // Reuses one condition and changes only its property, which is read at every check.
    const auto check = [&](P p) {
        is->property = p;
        return is->Check(c->gameObject());
    };
    EXPECT_TRUE(check(P::IsIdle));
    EXPECT_TRUE(check(P::IsGrounded));
    EXPECT_FALSE(check(P::IsOnAir));
    EXPECT_TRUE(check(P::IsControllable));
    // Set once and still in force over the following 60 steps: the same request first gives
    // running and then, when canRun is turned off, walking.
    c->characterLocomotion.SetDirectionalDirection(Vector3::forward);
    Step(30);
    EXPECT_TRUE(check(P::IsRunning));
    c->characterLocomotion.canRun = false;
    Step(30);
    EXPECT_TRUE(check(P::IsWalking));
    EXPECT_FALSE(check(P::CanRun));
    EXPECT_TRUE(check(P::CanJump));
    auto* busy = Action<ConditionCharacterBusy>();
    busy->character = Invoker();
    EXPECT_FALSE(busy->Check(c->gameObject()));
    // The default state asks "is busy". Asking the opposite about the same idle character must
    // give the opposite answer.
    busy->state = ConditionCharacterBusy::Busy::IsNotBusy;
    EXPECT_TRUE(busy->Check(c->gameObject()));
}

}  // namespace

namespace {

// Head tracking needs a humanoid model, which the characters of CharacterActionsTest lack, so this
// fixture builds on the humanoid one.
class HeadTrackActionTest : public characters_test::HumanoidTest {};

// Reads the tracker directly after each action, without a step: these checks cover the target and
// speed that were set, not the movement of the head that follows from them.
TEST_F(HeadTrackActionTest, TracksTheResolvedObjectAndUntracksAtTheDefaultSpeed) {
    Floor();
    Character* c = Make();
    auto* post = GameObject::Create("Post");
    post->transform()->SetPosition({2, 1.5f, 3});
    auto* action = GameObject::Create("Actions")->AddComponent<ActionHeadTrack>();
    action->character = TargetCharacter(TargetCharacter::Target::Invoker);
    action->trackTarget.gameObject = post;
    action->speed = 0.3f;
    EXPECT_TRUE(action->InstantExecute(c->gameObject(), {}, 0));
    CharacterHeadTrack* track = c->GetHeadTracker();
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->headTarget->HasTarget());
    EXPECT_EQ(track->headTarget->GetPosition(), post->transform()->position());
    EXPECT_FLOAT_EQ(track->trackInfo->moveHeadSpeed, 0.3f);
    action->trackState = ActionHeadTrack::TRACK_STATE::Untrack;
    action->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_FALSE(track->headTarget->HasTarget());
    // The action still holds a speed of 0.3, but untracking ignores it and goes back to the
    // tracker's own constant.
    EXPECT_FLOAT_EQ(track->trackInfo->moveHeadSpeed, CharacterHeadTrack::MOVE_HEAD_SPEED);

    // A target that resolves to nothing: no target, the head looks ahead.
    action->trackState = ActionHeadTrack::TRACK_STATE::TrackTarget;
    action->trackTarget.gameObject = nullptr;
    action->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_FALSE(track->headTarget->HasTarget());

    // A character whose model is not humanoid gets no tracker at all.
    Character* plain = Make({3, 0.08f, 0}, "Plain", false);
    // The action still runs on this character; it just has to leave it without a tracker instead
    // of adding one that has no head to turn.
    action->InstantExecute(plain->gameObject(), {}, 0);
    EXPECT_EQ(plain->GetComponentInChildren<CharacterHeadTrack>(), nullptr);
}

}  // namespace

namespace {

// Calls GetTarget directly, so only the resolved destination is tested and nobody walks. The same
// variable is first empty, then holds an object with a marker, then one without.
TEST_F(CharacterActionsTest, AVariableDestinationFollowsTheKindOfItsValue) {
    // The register is static; entries left by earlier tests would otherwise still be found in it.
    Orvane::Variables::LocalVariables::REGISTER.clear();
    Floor();
    // Placed away from the origin so that "stay where you are" and the fallback to the world
    // origin give different points.
    Character* c = Npc({1, 0.08f, 2});
    using Orvane::Variables::DataType;
    using Orvane::Variables::Variable;
    GameObject* store = GameObject::Create("Store");
    auto* locals = store->AddComponent<Orvane::Variables::LocalVariables>();
    for (const Variable& v : {Variable("where", DataType::Vector3, engine::Value(Vector3()), false),
                              Variable("thing", DataType::GameObject, engine::Value(), false),
                              Variable("words", DataType::String, engine::Value("far"), false)}) {
        // Each variable needs its own holder component, and the holder has to be listed in
        // references to belong to this LocalVariables.
        auto* holder = store->AddComponent<Orvane::Variables::MBVariable>();
        holder->variable = Variable(v);
        locals->references.emplace_back(holder);
    }
    auto* move = Action<ActionCharacterMoveTo>();
    move->moveTo = ActionCharacterMoveTo::MOVE_TO::Variable;
    move->stopThreshold = 0.3f;
    // Points the action at a variable on the store by name. The store is named explicitly, so
    // GetTarget needs no invoker and gets null.
    const auto aim = [&](const char* name) {
        move->variable.local.name = name;
        move->variable.local.targetType = Orvane::Variables::HelperLocalVariable::Target::GameObject;
        move->variable.local.targetObject = store;
        return move->GetTarget(*c, nullptr);
    };
    using Orvane::Variables::VariablesManager;
    // Gives the local variables a frame to start up before they are written by name.
    Step();
    VariablesManager::SetLocal(store, "where", engine::Value(Vector3(4, 0, 5)));
    auto d = aim("where");
    EXPECT_EQ(d.point, Vector3(4, 0, 5));
    EXPECT_FALSE(d.rotation.hasRotation);
    EXPECT_FLOAT_EQ(d.stopThreshold, 0.3f);

    d = aim("thing");  // empty: stay where the character is
    EXPECT_EQ(d.point, c->transform()->position());

    auto* markerObject = GameObject::Create("Marker");
    markerObject->transform()->SetPosition({-3, 0, 7});
    markerObject->AddComponent<NavigationMarker>()->stopThreshold = 1;
    VariablesManager::SetLocal(store, "thing", engine::Value(markerObject));
    d = aim("thing");  // an object with a marker is used as the marker
    EXPECT_EQ(d.point, Vector3(-3, 0, 7));
    EXPECT_TRUE(d.rotation.hasRotation);
    // As in a move straight to a marker, the marker's 1 m wins over the action's own 0.3, and its
    // rotation comes along too.
    EXPECT_FLOAT_EQ(d.stopThreshold, 1);

    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetPosition({6, 0, 1});
    VariablesManager::SetLocal(store, "thing", engine::Value(plain));
    EXPECT_EQ(aim("thing").point, Vector3(6, 0, 1));

    EXPECT_EQ(aim("words").point, Vector3::zero);  // any other kind: the world origin
}

}  // namespace

namespace {

// The leader starts 10 m away. The character has to close in and stop short of it, and after
// StopFollow it must no longer react when the leader moves.
TEST_F(CharacterActionsTest, FollowWalksIntoTheRadiusAndStopFollowLetsGo) {
    Floor();
    Character* c = Npc();
    auto* leader = GameObject::Create("Leader");
    leader->transform()->SetPosition({0, 0.08f, 10});
    auto* follow = Action<ActionCharacterFollow>();
    follow->character = Invoker();
    follow->followTarget.gameObject = leader;
    Step(2);
    follow->InstantExecute(c->gameObject(), {}, 0);
    // Five seconds, enough to cover the distance and settle. The limits below check that it came
    // inside the follow radius without walking right up to the leader.
    Step(250);
    const float d = Vector3::Distance(c->transform()->position(), leader->transform()->position());
    EXPECT_LT(d, 4.05f);
    EXPECT_GT(d, 1.5f);
    follow->actionType = ActionCharacterFollow::ActionType::StopFollow;
    follow->InstantExecute(c->gameObject(), {}, 0);
    // Moves the leader far outside the radius again, so a character still following would set off
    // at once and fail the 0.1 m limit within the next two seconds.
    leader->transform()->SetPosition({0, 0.08f, 30});
    const Vector3 at = c->transform()->position();
    Step(100);
    EXPECT_LT(Vector3::Distance(c->transform()->position(), at), 0.1f);
}

}  // namespace
