// The camera actions: motor changes (from a reference or a variable), shakes, damping, turning,
// the motor configurers and their type test, and the adventure camera's animated offsets.
#include <gtest/gtest.h>

#include "engine/core/math/mathf.h"
#include "framework/camera/camera_actions.h"
#include "framework/camera/camera_motor_adventure.h"
#include "framework/camera/camera_motor_first_person.h"
#include "framework/camera/camera_motor_types.h"
#include "framework/catalogue/action_camera_fov.h"
#include "framework/variables/global_variables_manager.h"
#include "tests/framework/camera/camera_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace Orvane::Camera;
using Orvane::Core::TargetDirection;
using Orvane::Core::TargetGameObject;
using Orvane::Core::TargetPosition;

// Tests build motors and a camera with the shared fixture, run one action at a time, and read the
// result from the motor or the controller. Frames() comes between the steps wherever the camera or
// a motor has to update before its state means anything.
class CameraActionsTest : public camera_fixtures::CameraTest {
protected:
    CameraMotorTypeFixed* Fixed(Vector3 at, const std::string& name) { return MakeMotor<CameraMotorTypeFixed>(at, name); }
};

TEST_F(CameraActionsTest, ChangeSwitchesMotorsAndTowardTheActiveOneDoesNothing) {
    auto* a = Fixed({0, 0, 0}, "A");
    auto* b = Fixed({4, 0, 0}, "B");
    CameraController* camera = MakeCamera({}, MotorOf(a));
    Frames(2);
    auto* change = NewAction<ActionCameraChange>();
    change->cameraMotor = engine::Ref<CameraMotor>(MotorOf(b));
    change->transitionTime = 1;
    Run(change);
    // The new motor is current as soon as the action has run, although the move towards it takes a
    // second.
    EXPECT_EQ(camera->currentCameraMotor.Get(), MotorOf(b));
    const float began = camera->transitionTime;
    Frames(10);
    Run(change);
    // The controller's value is the same as ten frames earlier, so running the change again
    // towards the active motor did not begin a new transition.
    EXPECT_FLOAT_EQ(camera->transitionTime, began);

    change->cameraMotor = engine::Ref<CameraMotor>(MotorOf(a));
    change->transitionTime = 0;
    Run(change);
    // No frame has run since the action, so with a time of 0 the position is set inside the call.
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 0, 0));  // a jump
}

TEST_F(CameraActionsTest, ChangeFromAVariableNeedsAMotorOnTheObjectItHolds) {
    auto* a = Fixed({0, 0, 0}, "A");
    auto* b = Fixed({4, 0, 0}, "B");
    CameraController* camera = MakeCamera({}, MotorOf(a));
    Frames(1);
    GameObject* store = MakeStore();
    auto* change = NewAction<ActionCameraChange>();
    change->from = ActionCameraChange::CameraMotorFrom::Variable;
    change->variable = Local(store, "found");

    Run(change, store);  // the variable holds nothing yet
    EXPECT_EQ(camera->currentCameraMotor.Get(), MotorOf(a));
    Orvane::Variables::LocalVariables* locals = store->GetComponent<Orvane::Variables::LocalVariables>();
    // An object without a motor is treated like an empty variable: the current motor stays.
    locals->Get("found")->Update(engine::Value(GameObject::Create("Not a motor")));
    Run(change, store);
    EXPECT_EQ(camera->currentCameraMotor.Get(), MotorOf(a));
    // The variable holds the game object, and the action takes the motor from it.
    locals->Get("found")->Update(engine::Value(b->gameObject()));
    Run(change, store);
    EXPECT_EQ(camera->currentCameraMotor.Get(), MotorOf(b));

    auto* main = Fixed({9, 0, 0}, "Main");
    MotorOf(main)->isMainCameraMotor = true;
    // The flag was set after the motor was created, so Awake is called again by hand for the motor
    // to become the main one.
    MotorOf(main)->Awake();
    // The action is still set to read the variable, which holds B, so this also shows that the
    // main motor flag wins over it.
    change->mainCameraMotor = true;
    Run(change, store);
    EXPECT_EQ(camera->currentCameraMotor.Get(), MotorOf(main));
}

TEST_F(CameraActionsTest, ShakesDampingAndCullingReachTheHookedCamera) {
    CameraController* camera = MakeCamera();
    Frames(1);
    auto* burst = NewAction<ActionCameraShakeBurst>();
    Run(burst);
    Run(burst);
    // Bursts add up. The second one does not replace the first.
    EXPECT_EQ(camera->shakes.size(), 2u);

    auto* sustain = NewAction<ActionCameraShakeSustain>();
    Run(sustain);
    sustain->magnitude = 0.9f;
    Run(sustain);
    ASSERT_TRUE(camera->sustainShake);
    // Only one sustained shake exists at a time, so running the action again replaces it and the
    // new magnitude counts.
    EXPECT_FLOAT_EQ(camera->sustainShake->magnitude, 0.9f);
    sustain->type = ActionCameraShakeSustain::Type::StopShake;
    Run(sustain);
    EXPECT_FALSE(camera->sustainShake);
    // Stopping does not just drop the sustained shake: it is followed by a third entry among the
    // bursts, 3 s long, so the list grows from 2 to 3.
    EXPECT_EQ(camera->shakes.size(), 3u);
    EXPECT_FLOAT_EQ(camera->shakes.back().duration, 3);

    burst->setOrigin = true;  // the origin is the camera itself
    Run(burst);
    EXPECT_EQ(camera->shakes.back().origin.Get(), camera->transform());

    auto* damping = NewAction<ActionCameraDamping>();
    damping->dampingTranslation = 0.4f;
    damping->dampingRotation = 0.3f;
    Run(damping);
    EXPECT_FLOAT_EQ(camera->cameraSmoothTime.positionDuration, 0.4f);
    EXPECT_FLOAT_EQ(camera->cameraSmoothTime.rotationDuration, 0.3f);

    auto* culling = NewAction<ActionCameraCullingMask>();
    culling->cullingMask = 1 << 4;
    Run(culling);
    // The mask is assigned and not merged with the old one: only bit 4 is left, a value of 16.
    EXPECT_EQ(camera->GetCamera()->cullingMask, 1 << 4);
}

TEST_F(CameraActionsTest, RotateRaisesTheWantedPitchWithinTheMotorsRange) {
    MakePlayerObject();
    auto* orbit = MakeMotor<CameraMotorTypeAdventure>({}, "Orbit", true);
    // Otherwise the motor could turn by itself, and the angles below must come from the action
    // alone.
    orbit->autoRepositionBehind = false;
    MakeCamera({}, MotorOf(orbit));
    Frames(1);
    // The starting pitch is read and not assumed, as the checks are relative to it. The motor
    // keeps pitch in targetRotationY and yaw in targetRotationX.
    const float pitch = orbit->targetRotationY;
    auto* rotate = NewAction<ActionCameraRotate>();
    Run(rotate);
    // The action is used with its defaults, which raise the pitch by 10 degrees a run on the main
    // motor.
    EXPECT_FLOAT_EQ(orbit->targetRotationY, pitch + 10);
    for (int i = 0; i < 10; ++i) Run(rotate);
    Frames(1);
    // Ten more runs would put the pitch 110 degrees above its start. The motor limits it to 60,
    // which is checked after a frame so that it has had its update.
    EXPECT_FLOAT_EQ(orbit->targetRotationY, 60);

    auto* eyes = MakeMotor<CameraMotorTypeFirstPerson>({}, "Eyes");
    // With the main camera switched off, the action turns the motor it is given. This one starts
    // at zero, so the angles equal the amounts added.
    rotate->mainCamera = false;
    rotate->cameraMotor = engine::Ref<CameraMotor>(MotorOf(eyes));
    rotate->yaw = Orvane::Variables::NumberProperty(45.0f);
    Run(rotate);
    EXPECT_FLOAT_EQ(eyes->targetRotationY, 10);
    EXPECT_FLOAT_EQ(eyes->targetRotationX, 45);
}

TEST_F(CameraActionsTest, ConfiguringAMotorOfAnotherTypeChangesNothing) {
    MakePlayerObject();
    auto* follow = MakeMotor<CameraMotorTypeFollow>({}, "Follow");
    auto* rail = MakeMotor<CameraMotorTypeRailway>({}, "Rail");
    auto* eyes = MakeMotor<CameraMotorTypeFirstPerson>({}, "Eyes");

    auto* fixedAction = NewAction<ActionFixedCamera>();
    fixedAction->cameraMotor = engine::Ref<CameraMotor>(MotorOf(follow));
    fixedAction->lookAt = TargetDirection(TargetDirection::Target::Camera);
    Run(fixedAction);
    // The follow motor has a lookAt of its own, but it still holds its default, as the action
    // configures fixed motors only.
    EXPECT_EQ(follow->lookAt.target, TargetDirection::Target::Player);

    auto* railAction = NewAction<ActionRailwayCamera>();
    railAction->cameraMotor = engine::Ref<CameraMotor>(MotorOf(eyes));
    Run(railAction);
    railAction->cameraMotor = engine::Ref<CameraMotor>(MotorOf(rail));
    Run(railAction);
    // The first run, on a motor of another type, did nothing and broke nothing. The second one
    // reaches the railway motor.
    EXPECT_EQ(rail->target.target, TargetPosition::Target::Invoker);

    auto* fps = NewAction<ActionFPSCamera>();
    fps->cameraMotor = engine::Ref<CameraMotor>(MotorOf(rail));
    Run(fps);
    // 0.25 is the motor's default, still there after the action ran on the railway motor. Run on
    // the right motor, it writes the action's 0.5 and the other head-bob settings.
    EXPECT_FLOAT_EQ(eyes->headbobPeriod, 0.25f);
    fps->cameraMotor = engine::Ref<CameraMotor>(MotorOf(eyes));
    Run(fps);
    EXPECT_FLOAT_EQ(eyes->headbobPeriod, 0.5f);
    EXPECT_EQ(eyes->headbobAmount, Vector3(0.05f, 0.05f, 0.01f));
    EXPECT_EQ(eyes->modelManipulator, CameraMotorTypeFirstPerson::ModelManipulator::StiffSpineAnimation);

    auto* targetAction = NewAction<ActionTargetCamera>();
    targetAction->cameraMotor = engine::Ref<CameraMotor>(MotorOf(follow));
    targetAction->anchorDistance = 9;
    Run(targetAction);  // nothing to configure, nothing breaks
    auto* adventureAction = NewAction<ActionAdventureCamera>();
    adventureAction->cameraMotor = engine::Ref<CameraMotor>(MotorOf(follow));
    adventureAction->changeTargetOffset = true;
    Orvane::Core::Actions* list = Run(adventureAction);
    EXPECT_EQ(StepUntilDone(list), 1);  // no adventure motor: the routine ends at once
}

TEST_F(CameraActionsTest, FollowWithItsDefaultAnchorStaysWhereItIs) {
    GameObject* p = MakePlayerObject({0, 0, 6});
    auto* follow = MakeMotor<CameraMotorTypeFollow>({1, 1, 1}, "Follow");
    Frames(1);
    auto* action = NewAction<ActionFollowCamera>();
    action->cameraMotor = engine::Ref<CameraMotor>(MotorOf(follow));
    Run(action, p);  // the anchor is the motor's own object now, not the run's invoker
    // Taken after the action has run, so the next 20 frames show whether the motor still follows
    // something. An anchor on the player, far off at z = 6, would pull it away.
    const Vector3 at = follow->transform()->position();
    Frames(20);
    EXPECT_EQ(follow->transform()->position(), at);
    EXPECT_EQ(follow->anchor.target, TargetGameObject::Target::Invoker);
    // lookAt still resolves every frame: the player moves, the motor turns after it.
    p->transform()->SetPosition({10, 0, 0});
    Frames(1);
    // If the motor still stands at (1, 1, 1), the way to the player is (9, -1, -1), with a
    // normalized x of 9 / sqrt(83), about 0.988.
    EXPECT_NEAR(follow->GetDirection(nullptr).x, (Vector3(10, 0, 0) - at).normalized().x, 1e-4f);
}

TEST_F(CameraActionsTest, AdventureOffsetsMoveOverTheDurationAndTheListWaitsForThem) {
    MakePlayerObject();
    auto* orbit = MakeMotor<CameraMotorTypeAdventure>({}, "Orbit", true);
    MakeCamera({}, MotorOf(orbit));
    Frames(1);
    auto* toggle = NewAction<ActionAdventureCamera>();
    toggle->mainCameraMotor = true;
    toggle->allowZoom = false;
    toggle->avoidWallClip = false;
    Orvane::Core::Actions* list = Run(toggle);
    EXPECT_FALSE(Running(list));  // without a change flag it only toggles
    EXPECT_FALSE(orbit->allowZoom);
    EXPECT_FALSE(orbit->avoidWallClip);
    EXPECT_TRUE(orbit->allowOrbitInput);

    auto* move = NewAction<ActionAdventureCamera>();
    move->mainCameraMotor = true;
    move->changeTargetOffset = true;
    move->targetOffset = Vector3(0, 3, 0);
    // The second step leaves "after" in the trace when it runs. An empty trace halfway through the
    // move therefore proves that the list is waiting.
    auto* after = Step(engine::GameObject::Create("After"), "after");
    list = MakeActions("List", {move, after});
    list->ExecuteWithTarget(nullptr);
    Frames(5);  // 0.1 s of 0.2
    // Half of the 0.2 s has passed, so y is halfway between its starting 1 and the target 3.
    EXPECT_NEAR(orbit->targetOffset.y, 2, 0.05f);
    EXPECT_TRUE(fixtures::Trace().empty());
    const int frames = StepUntilDone(list);
    // About five of the ten frames remain. The range leaves room for the frames in which the
    // routine ends and the next step runs.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    EXPECT_EQ(orbit->targetOffset, Vector3(0, 3, 0));
    // Only the change flag for the target offset was set, so the pivot offset must not move.
    EXPECT_EQ(orbit->pivotOffset, Vector3::zero);
    EXPECT_EQ(fixtures::Trace(), std::vector<std::string>{"after"});

    move->duration = 0;  // no time at all: straight to the end
    move->targetOffset = Vector3(0, 1, 0);
    list = Run(move);
    Frames(1);
    EXPECT_EQ(orbit->targetOffset, Vector3(0, 1, 0));
}

TEST_F(CameraActionsTest, FieldOfViewChangesAtOnceOrEasedOverItsDuration) {
    CameraController* camera = MakeCamera();
    Frames(1);
    auto* fov = NewAction<Orvane::Core::ActionCameraFOV>();
    fov->fieldOfView = Orvane::Variables::NumberProperty(40.0f);
    Orvane::Core::Actions* list = Run(fov);
    // Without a duration the action is finished inside Run and the list does not stay busy.
    EXPECT_FALSE(Running(list));
    EXPECT_FLOAT_EQ(camera->GetCamera()->fieldOfView, 40);

    fov->duration = 1;
    fov->fieldOfView = Orvane::Variables::NumberProperty(80.0f);
    list = Run(fov);
    // 25 frames are 0.5 s of the 1 s, and halfway from 40 to 80 is 60. The wide tolerance allows
    // for a frame more or less where the curve is steepest.
    Frames(25);
    EXPECT_NEAR(camera->GetCamera()->fieldOfView, 60, 1.5f);  // the middle of an in-out curve
    StepUntilDone(list);
    // Compared without that tolerance, since the easing has to end on the wanted value itself.
    EXPECT_FLOAT_EQ(camera->GetCamera()->fieldOfView, 80);

    // A negative duration counts as no time: the value is there right after Run, before any frame.
    fov->duration = -1;
    fov->fieldOfView = Orvane::Variables::NumberProperty(50.0f);
    list = Run(fov);
    EXPECT_FLOAT_EQ(camera->GetCamera()->fieldOfView, 50);
}

}  // namespace
