// The motor types: rail, follow, target and tween geometry; the orbiting camera's input, limits,
// recovery and wall clip; the first-person view, its head bob and the hidden model.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "framework/camera/camera_motor_adventure.h"
#include "framework/camera/camera_motor_first_person.h"
#include "framework/camera/camera_motor_types.h"
#include "engine/animation/animator.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/character.h"
#include "tests/framework/camera/camera_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Orvane::Camera::CameraController;
using Orvane::Camera::CameraMotorTypeAdventure;
using Orvane::Camera::CameraMotorTypeFirstPerson;
using Orvane::Camera::CameraMotorTypeFollow;
using Orvane::Camera::CameraMotorTypeRailway;
using Orvane::Camera::CameraMotorTypeTarget;
using Orvane::Camera::CameraMotorTypeTween;
using Orvane::Core::TargetGameObject;

// Adds walls and a ready orbit to the shared fixture. Tests read the motor's own values for exact
// angles and zooms, and the camera's transform for what the controller makes of them.
class CameraMotorsTest : public camera_fixtures::CameraTest {
protected:
    // The box is centred on `center`, so the face toward a target at the origin lies half the
    // thickness nearer: a centre at z = -2.5 with a depth of 1 has it at z = -2.
    static GameObject* Wall(Vector3 center, Vector3 size, const char* name = "Wall") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(center);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    // An orbiting camera around a player at the origin facing +Z: the camera sits behind it on -Z.
    CameraMotorTypeAdventure* Orbit(CameraController** controller = nullptr) {
        input.SetMousePosition({500, 500});  // the mouse's first position is no movement
        // The frame takes in that first position before the motor exists; later moves are then
        // measured from (500, 500).
        Frames(1);
        player = MakePlayerObject();
        auto* orbit = MakeMotor<CameraMotorTypeAdventure>({}, "Orbit");
        CameraController* camera = MakeCamera({0, 5, -5}, MotorOf(orbit));
        if (controller) *controller = camera;
        // The controller enables the motor in this frame, so a test gets an orbit that already has
        // its starting angles.
        Frames(1);
        return orbit;
    }
    // Set by Orbit alone; it stays null in tests that make their own player.
    GameObject* player = nullptr;
};

// ---- railway, follow, target, tween -------------------------------------------------------------

TEST_F(CameraMotorsTest, TheRailFollowsTheTargetsShareOfTheLine) {
    MakePlayerObject();
    auto* rail = MakeMotor<CameraMotorTypeRailway>({0, 5, 0}, "Rail");
    // The points are relative to the motor's object at height 5, which is why y is -5 for a line
    // on the ground. The end point is relative too: the head travels from (0, 5, 0) to (20, 5, 0).
    rail->targetPoints = {Vector3(0, -5, 0), Vector3(10, -5, 0)};  // the line x 0..10 on the ground
    rail->cameraEndPoint = Vector3(20, 0, 0);
    struct Case {
        float x, fraction, headX;
    };
    // The fraction itself is not limited, but the head stops at the ends of its rail. At x = 2.5
    // the target is at 0.25 of the line and the head at 0.25 * 20 = 5; at x = 15 the fraction is
    // 1.5 and the head stays at 20.
    for (const Case& c : {Case{5, 0.5f, 10}, Case{-5, -0.5f, 0}, Case{15, 1.5f, 20}, Case{0, 0, 0}, Case{2.5f, 0.25f, 5}}) {
        EXPECT_NEAR(rail->RailFraction({c.x, 0, 3}), c.fraction, 1e-5f) << c.x;  // off the line sideways
        Orvane::Core::HookPlayer::Instance()->transform()->SetPosition({c.x, 0, 3});
        Frames(1);
        ExpectNear(rail->GetPosition(nullptr), {c.headX, 5, 0});
    }
    // Two equal points make a line of length zero, and a single point makes no line at all; both
    // must give 0 instead of dividing by the length.
    rail->targetPoints = {Vector3(1, 1, 1), Vector3(1, 1, 1)};
    EXPECT_FLOAT_EQ(rail->RailFraction({7, 0, 0}), 0);
    rail->targetPoints = {Vector3(1, 1, 1)};
    EXPECT_FLOAT_EQ(rail->RailFraction({7, 0, 0}), 0);
}

TEST_F(CameraMotorsTest, FollowKeepsItsOffsetFromTheAnchorButNeverChasesItself) {
    GameObject* p = MakePlayerObject({3, 0, 4});
    auto* follow = MakeMotor<CameraMotorTypeFollow>({}, "Follow");
    Frames(1);
    // The anchor at (3, 0, 4) plus an offset of (0, 2, -3).
    ExpectNear(follow->transform()->position(), {3, 2, 1});
    ExpectNear(follow->GetDirection(nullptr), (p->transform()->position() - Vector3(3, 2, 1)).normalized());
    ExpectNear(follow->transform()->forward(), follow->GetDirection(nullptr));

    // Adding the offset to its own position would move the motor on in every frame: 20 frames
    // would carry it from (3, 2, 1) to (3, 42, -59).
    follow->anchor = TargetGameObject(TargetGameObject::Target::Invoker);  // the motor's own object
    Frames(20);
    ExpectNear(follow->transform()->position(), {3, 2, 1});
}

TEST_F(CameraMotorsTest, TheTargetMotorStandsBehindTheAnchorLookingAtTheTarget) {
    MakePlayerObject({0, 0, 0});
    auto* aim = MakeMotor<CameraMotorTypeTarget>({}, "Over shoulder");
    aim->target = Orvane::Core::TargetPosition(Orvane::Core::TargetPosition::Target::Position);
    aim->target.targetPosition = Vector3(0, 0, 10);
    aim->horizontalOffset = 0;
    Frames(1);
    // The motor stands 3 units from the anchor on the side away from the target, so the anchor
    // lies between the two.
    ExpectNear(aim->transform()->position(), {0, 0, -3});
    ExpectNear(aim->GetDirection(nullptr), {0, 0, 1});
    // Looking along +Z, a positive offset shifts the camera to +X, its right.
    aim->horizontalOffset = 0.5f;
    Frames(1);
    ExpectNear(aim->transform()->position(), {0.5f, 0, -3});
}

TEST_F(CameraMotorsTest, TheTweenEasesToItsEndPointAndAZeroDurationArrivesAtOnce) {
    auto* tween = MakeMotor<CameraMotorTypeTween>({0, 0, 0}, "Tween");
    tween->cameraEndPoint = Vector3(10, 0, 0);
    Frames(1);
    // EnableMotor starts the run, so the 50 frames are counted from here.
    tween->EnableMotor();
    Frames(50);  // 1 s of 2
    // One frame of a 2 s run over 10 units is about 0.1 on average and more in the middle of an
    // eased curve, so the tolerance allows for a frame's difference.
    ExpectNear(tween->GetPosition(nullptr), {5, 0, 0}, 0.15f);
    Frames(60);
    ExpectNear(tween->GetPosition(nullptr), {10, 0, 0});

    for (float duration : {0.0f, -2.0f}) {
        // Progress is checked before a frame runs: with no usable duration the run has to count as
        // finished at once, without a division by zero or a negative fraction.
        tween->duration = duration;
        tween->EnableMotor();
        EXPECT_FLOAT_EQ(tween->Progress(), 1);
        Frames(1);
        ExpectNear(tween->GetPosition(nullptr), {10, 0, 0});
    }
}

// ---- adventure ------------------------------------------------------------------------------------

TEST_F(CameraMotorsTest, TheOrbitStartsBehindTheTargetAtItsInitialZoom) {
    CameraController* camera = nullptr;
    CameraMotorTypeAdventure* orbit = Orbit(&camera);
    EXPECT_TRUE(orbit->motorEnabled);
    // The angle says on which side of the target the camera sits, so behind a target with yaw 0 it
    // is 0 + 180.
    EXPECT_FLOAT_EQ(orbit->targetRotationX, 180);
    Frames(60);
    // The followed point is (0, 1, 0) and the zoom is 3, which puts the camera at z = -3 once the
    // smoothing has settled.
    ExpectNear(camera->transform()->position(), {0, 1, -3}, 0.01f);
    ExpectNear(camera->transform()->forward(), {0, 0, 1}, 0.01f);
}

TEST_F(CameraMotorsTest, TheStartingYawIsBehindTheTargetTheMotorOrTheCamera) {
    GameObject* p = MakePlayerObject();
    p->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    auto* orbit = MakeMotor<CameraMotorTypeAdventure>({}, "Orbit", false, {0, 90, 0});
    // Without a motor the controller leaves the camera's yaw of 45 degrees alone.
    CameraController* camera = MakeCamera({}, nullptr);
    camera->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    using Init = CameraMotorTypeAdventure::InitDirection;
    struct Case {
        Init init;
        float yaw;
    };
    // Player, motor and camera have the yaws 30, 90 and 45, so each source gives its own answer
    // after the half turn: 210, 270 and 225.
    for (const Case& c : {Case{Init::TargetDirection, 210}, Case{Init::MotorDirection, 270}, Case{Init::CameraDirection, 225}}) {
        // Put back before each case, so that MotorDirection reads 90 degrees whatever an earlier
        // EnableMotor did to the transform.
        orbit->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        orbit->initialDirection = c.init;
        orbit->EnableMotor();
        EXPECT_NEAR(orbit->targetRotationX, c.yaw, 1e-3f) << static_cast<int>(c.init);
    }
}

TEST_F(CameraMotorsTest, MouseAndTouchesOrbitAndThePitchStaysWithinItsRange) {
    CameraMotorTypeAdventure* orbit = Orbit();
    // Otherwise the orbit would drift back behind the player and the angles would not come from
    // the input alone.
    orbit->autoRepositionBehind = false;
    input.SetMousePosition({510, 500});  // 10 pixels: axis 1, times the sensitivity 10
    Frames(1);
    EXPECT_NEAR(orbit->targetRotationX, 190, 1e-3f);
    EXPECT_NEAR(orbit->orbitInputTime, engine::Time::time(), 1e-4f);
    input.SetMousePosition({510, 2500});  // far up: the pitch is held at half of maxPitch
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->targetRotationY, 60);
    // 8000 pixels down in a single frame must stop at the lower limit, not pass it or wrap round.
    input.SetMousePosition({510, -5500});
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->targetRotationY, -60);
    Frames(60);
    // Euler angles are reported from 0 to 360, so a pitch of -60 reads as 300; DeltaAngle makes it
    // signed again before its size is compared.
    EXPECT_LE(std::abs(engine::Mathf::DeltaAngle(0, orbit->transform()->eulerAngles().x)), 60.01f);

    // A finger moving over the right half of the screen: a tenth of the width turns 10 degrees.
    const float w = static_cast<float>(engine::Screen::width());
    input.BeginTouch(1, {w * 0.75f, 300});
    Frames(1);
    // Read one frame after the touch began, so the difference below comes from the move alone.
    const float yaw = orbit->targetRotationX;
    input.MoveTouch(1, {w * 0.85f, 300});
    Frames(1);
    EXPECT_NEAR(orbit->targetRotationX, yaw + 10, 1e-3f);
    // The first finger is lifted and a frame passes, so the second touch is judged by its own
    // starting point.
    input.EndTouch(1);
    Frames(1);
    input.BeginTouch(2, {w * 0.25f, 300});  // the left half does not orbit
    Frames(1);
    input.MoveTouch(2, {w * 0.35f, 300});
    Frames(1);
    EXPECT_NEAR(orbit->targetRotationX, yaw + 10, 1e-3f);
}

TEST_F(CameraMotorsTest, InputInTheFrameTheCursorLockChangesIsIgnored) {
    CameraMotorTypeAdventure* orbit = Orbit();
    orbit->autoRepositionBehind = false;
    // The lock and a move of 10 pixels fall in the same frame. Counted, the move would turn the
    // orbit to 190.
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    input.SetMousePosition({510, 500});
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->targetRotationX, 180);
    EXPECT_TRUE(orbit->cursorLock);
    // With the lock unchanged the next 10 pixels count. The result is 190 and not 200: the ignored
    // move is dropped, not made up for later.
    input.SetMousePosition({520, 500});
    Frames(1);
    EXPECT_NEAR(orbit->targetRotationX, 190, 1e-3f);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    input.SetMousePosition({530, 500});
    Frames(1);
    EXPECT_NEAR(orbit->targetRotationX, 190, 1e-3f);
    EXPECT_FALSE(orbit->cursorLock);
}

TEST_F(CameraMotorsTest, WithoutInputTheOrbitSwingsBackBehindTheTarget) {
    CameraMotorTypeAdventure* orbit = Orbit();
    // 90 pixels at one degree each.
    input.SetMousePosition({590, 500});  // +90 degrees
    Frames(1);
    EXPECT_NEAR(orbit->targetRotationX, 270, 1e-3f);
    Frames(70);  // 1.4 s: still waiting
    EXPECT_NEAR(orbit->targetRotationX, 270, 1e-3f);
    // The return eases toward 180 instead of jumping there, so it gets 3 s more and a tolerance of
    // 2 degrees. DeltaAngle keeps the comparison right whichever way round the orbit went.
    Frames(150);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(orbit->targetRotationX, 180), 0, 2);
}

TEST_F(CameraMotorsTest, TheWheelZoomsWithinItsLimits) {
    CameraMotorTypeAdventure* orbit = Orbit();
    // An axis value of 0.2 moves the zoom by 1, from 3 to 2.
    input.SetScroll({0, 2});  // the axis reads 0.2: 1 unit closer
    Frames(1);
    input.SetScroll({0, 0});
    EXPECT_NEAR(orbit->desiredZoom, 2, 1e-4f);
    // This would take the zoom 50 units closer; it stops at the near limit of 1, and the opposite
    // scroll stops at 10.
    input.SetScroll({0, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->desiredZoom, 1);
    input.SetScroll({0, -100});
    Frames(1);
    // The scroll value persists until it is set again, so it is cleared before the following
    // frames.
    input.SetScroll({0, 0});
    EXPECT_FLOAT_EQ(orbit->desiredZoom, 10);
    Frames(30);
    // The actual zoom follows the desired one smoothly, so it needs some frames to reach it.
    EXPECT_NEAR(orbit->targetZoom, 10, 0.01f);
    orbit->allowZoom = false;
    input.SetScroll({0, 5});
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->desiredZoom, 10);
}

TEST_F(CameraMotorsTest, AWallBehindTheTargetPullsTheCameraInOnThisSideOfIt) {
    // The followed point is (0, 1, 0); the wall's face is 2 units behind it, at z = -2.
    Wall({0, 0, -2.5f}, {10, 10, 1});
    CameraController* camera = nullptr;
    CameraMotorTypeAdventure* orbit = Orbit(&camera);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Checked in every frame, not just at the end: easing in from the initial zoom of 3 would
        // leave the camera behind the wall for a while.
        ASSERT_GT(orbit->GetPosition(camera).z, -2) << "frame " << i;
    }
    EXPECT_NEAR(orbit->wallConstrainZoom, 2 - orbit->wallClipRadius, 0.01f);
    // The camera keeps a clearance of 0.4 from the wall's face: 2 - 0.4 = 1.6.
    EXPECT_NEAR(orbit->targetZoom, 1.6f, 0.01f);
    EXPECT_GT(camera->transform()->position().z, -2);
    EXPECT_NEAR(camera->transform()->position().z, -1.6f, 0.02f);

    // The nearest of two walls counts; a collider on the target itself is not a wall.
    Wall({0, 0, -1.7f}, {10, 10, 0.2f}, "Near wall");  // face at z = -1.6
    // The shield's face is at z = -0.7 and would pull the camera in to 0.3 if it counted. As a
    // child of the player it is skipped, and the near wall decides: 1.6 - 0.4 = 1.2.
    GameObject* shield = Wall({0, 1, -0.8f}, {1, 1, 0.2f}, "Shield");
    shield->transform()->SetParent(player->transform());
    Frames(30);
    EXPECT_NEAR(orbit->wallConstrainZoom, 1.2f, 0.01f);
    EXPECT_GT(camera->transform()->position().z, -1.6f);

    orbit->avoidWallClip = false;
    Frames(2);
    // With the check off, the wall limit goes out to the far zoom limit and no longer holds the
    // camera in.
    EXPECT_FLOAT_EQ(orbit->wallConstrainZoom, orbit->zoomLimits.y);
}

TEST_F(CameraMotorsTest, ThePitchIsHeldAtItsLimitAndTakenSignedFromTheMotor) {
    CameraMotorTypeAdventure* orbit = Orbit();
    struct Case {
        float in, out;
    };
    // The far values guard the order of steps: 2000 degrees wrapped into half a turn either way
    // would be -160 and end at the wrong limit, so the pitch has to be limited as it stands.
    for (const Case& c : {Case{-20, -20}, Case{100, 60}, Case{-100, -60}, Case{2000, 60}, Case{-2000, -60}}) {
        orbit->targetRotationY = c.in;
        orbit->ClampRotation();
        EXPECT_FLOAT_EQ(orbit->targetRotationY, c.out) << c.in;
    }
    // The yaw has no limit and wraps into a full turn instead.
    orbit->targetRotationX = -90;
    orbit->ClampRotation();
    EXPECT_FLOAT_EQ(orbit->targetRotationX, 270);

    // A motor authored pitched up by 20 degrees (Euler x 340) starts at -20, not at the limit.
    auto* tilted = MakeMotor<CameraMotorTypeAdventure>({}, "Tilted", false, {-20, 0, 0});
    tilted->EnableMotor();
    EXPECT_NEAR(tilted->targetRotationY, -20, 1e-3f);
}

// ---- first person -------------------------------------------------------------------------------

class FirstPersonTest : public CameraMotorsTest {
protected:
    Orvane::Characters::PlayerCharacter* MakePlayer() {
        // The floor's top is at y = 0; the player starts 0.1 above it and settles in the first
        // frames.
        Wall({0, -0.5f, 0}, {100, 1, 100}, "Floor");
        auto* go = GameObject::Create("Player");
        go->transform()->SetPosition({0, 0.1f, 0});
        go->AddComponent<engine::CharacterController>()->center = Vector3(0, 1, 0);
        auto* p = go->AddComponent<Orvane::Characters::PlayerCharacter>();
        p->save = false;
        auto* model = GameObject::Create("Model");
        model->transform()->SetParent(go->transform(), false);
        body = model->AddComponent<engine::MeshRenderer>();
        auto* hat = GameObject::Create("Hat");
        hat->transform()->SetParent(go->transform(), false);
        hidden = hat->AddComponent<engine::MeshRenderer>();
        // A renderer that was already off before the view began shows whether leaving the view
        // restores states or simply switches everything on.
        hidden->SetEnabled(false);
        return p;
    }
    // Both are filled by MakePlayer and belong to the engine's objects, not to the fixture.
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* hidden = nullptr;
};

TEST_F(FirstPersonTest, TheViewSitsAtTheHeadAndHidesTheModelWhileActive) {
    Orvane::Characters::PlayerCharacter* p = MakePlayer();
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* eyes = MakeMotor<CameraMotorTypeFirstPerson>({}, "Eyes");
    auto* orbit = MakeMotor<CameraMotorTypeAdventure>({}, "Orbit");
    CameraController* camera = MakeCamera({0, 5, -5}, MotorOf(orbit));
    // The orbit is active first, so the change to the eyes is a real one and the model is still
    // visible up to then.
    Frames(5);
    camera->ChangeCameraMotor(MotorOf(eyes), 0);
    EXPECT_FALSE(body->enabled());
    // The view looks the way the player faces, so no half turn is added as it is for the orbit.
    EXPECT_FLOAT_EQ(eyes->targetRotationX, 90);
    Frames(5);
    const Vector3 head = p->transform()->position() + Vector3(0, 2, 0);
    ExpectNear(camera->transform()->position(), head, 1e-3f);  // standing: no bob
    ExpectNear(camera->transform()->forward(), {1, 0, 0}, 1e-3f);

    eyes->targetRotationY = 30;  // looking up
    Frames(30);
    // The sine of 30 degrees.
    EXPECT_NEAR(camera->transform()->forward().y, 0.5f, 1e-3f);
    // 30 + 100 is held at the limit of 60.
    eyes->AddRotation(0, 100);
    Frames(1);
    EXPECT_FLOAT_EQ(eyes->targetRotationY, 60);

    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);  // a script locks the pointer for the view
    camera->ChangeCameraMotor(MotorOf(orbit), 0);
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(hidden->enabled());  // what was hidden before stays hidden
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);  // as it was before the view

    // A camera that goes away while looking through the eyes gives the model back.
    camera->ChangeCameraMotor(MotorOf(eyes), 0);
    EXPECT_FALSE(body->enabled());
    // Destroyed at once, so the model must be back without another frame.
    engine::Object::DestroyImmediate(camera->gameObject());
    EXPECT_TRUE(body->enabled());
}

TEST_F(FirstPersonTest, AnAnimatedModelIsHiddenOrHeldStiffThroughItsAnimator) {
    Orvane::Characters::PlayerCharacter* p = MakePlayer();
    auto* model = GameObject::Create("Animated model");
    model->AddComponent<engine::Animator>();
    model->transform()->SetParent(p->transform(), false);
    auto* animator = p->gameObject()->AddComponent<Orvane::Characters::CharacterAnimator>();
    auto* eyes = MakeMotor<CameraMotorTypeFirstPerson>({}, "Eyes");
    auto* orbit = MakeMotor<CameraMotorTypeAdventure>({}, "Orbit");
    CameraController* camera = MakeCamera({0, 5, -5}, MotorOf(orbit));
    Frames(2);
    // The cases below depend on the player having found this animator; without it the view would
    // fall back to the plain renderers.
    ASSERT_EQ(p->GetCharacterAnimator(), animator);

    camera->ChangeCameraMotor(MotorOf(eyes), 0);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(body->enabled());  // the animated model goes, the other renderers stay
    camera->ChangeCameraMotor(MotorOf(orbit), 0);
    EXPECT_TRUE(model->activeSelf());

    // Set while the orbit is active, because the choice takes effect when the view is entered and
    // is undone when it is left.
    eyes->modelManipulator = CameraMotorTypeFirstPerson::ModelManipulator::StiffSpineAnimation;
    camera->ChangeCameraMotor(MotorOf(eyes), 0);
    EXPECT_TRUE(animator->stiffBody);
    EXPECT_TRUE(model->activeSelf());
    camera->ChangeCameraMotor(MotorOf(orbit), 0);
    EXPECT_FALSE(animator->stiffBody);
}

TEST_F(FirstPersonTest, TheHeadBobsOnlyWhileRunning) {
    Orvane::Characters::PlayerCharacter* p = MakePlayer();
    auto* eyes = MakeMotor<CameraMotorTypeFirstPerson>({}, "Eyes");
    CameraController* camera = MakeCamera({}, MotorOf(eyes));
    // Changed before the first frame, so the view never hides the body.
    eyes->modelManipulator = CameraMotorTypeFirstPerson::ModelManipulator::None;
    Frames(30);
    EXPECT_NEAR(eyes->headbobLerpAmount, 0, 1e-4f);
    EXPECT_FALSE(body->enabled() == false);

    input.PressKey(engine::KeyCode::W);
    float largest = 0;
    // The bob swings through zero, so a single sample could be small by chance; the largest over 2
    // s shows the real amplitude, which must come close to 0.05 without passing it.
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        largest = std::max(largest, std::abs(eyes->HeadBob().y));
    }
    // Makes sure the player really ran, so that the bob was measured in motion.
    EXPECT_GT(p->transform()->position().z, 2);
    EXPECT_NEAR(eyes->headbobLerpAmount, 1, 0.01f);
    EXPECT_GT(largest, 0.04f);
    EXPECT_LE(largest, 0.05f + 1e-4f);

    // Dividing the time by such a period gives no usable phase, so the bob must be exactly zero
    // even though the player is still running.
    for (float period : {0.0f, std::nanf(""), INFINITY}) {
        eyes->headbobPeriod = period;
        EXPECT_EQ(eyes->HeadBob(), Vector3::zero) << period;
    }
    input.ReleaseKey(engine::KeyCode::W);
    (void)camera;
}

}  // namespace
