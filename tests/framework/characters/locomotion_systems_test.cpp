// The tank, target (ray and navigation-mesh paths) and follow systems, the facing rules, root
// movement, sliding on a slope, and the player's tank and pointer input modes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"
#include "framework/catalogue/scene_actions.h"
#include "framework/characters/character.h"
#include "framework/characters/touch_stick_input.h"
#include "framework/core/hooks.h"
#include "framework/saves/save_load_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Orvane::Characters::Character;
using Orvane::Characters::CharacterLocomotion;
using Orvane::Characters::LocomotionSystemFollow;
using Orvane::Characters::LocomotionSystemTarget;
using Orvane::Characters::PlayerCharacter;
using FD = CharacterLocomotion::FACE_DIRECTION;
using OFD = CharacterLocomotion::OVERRIDE_FACE_DIRECTION;
using LS = CharacterLocomotion::LOCOMOTION_SYSTEM;

float Yaw(const engine::Transform* t) {
    const Vector3 f = t->forward();
    return std::atan2(f.x, f.z) * 180 / 3.14159265f;
}
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class LocomotionTest : public testing_support::EngineTest {
protected:
    LocomotionTest() {
        engine::Screen::Reset();
        engine::Input::Reset();
        engine::Input::SetBackend(&input);
        engine.AddPhaseHook(engine::FramePhase::Input,
                            [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
    }
    ~LocomotionTest() override {
        engine::Input::SetBackend(nullptr);
        engine::Input::Reset();
    }

    GameObject* Box(const char* name, Vector3 at, Vector3 size, bool navigationStatic = false) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->navigationStatic = navigationStatic;
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    GameObject* Floor(bool navigationStatic = false) {
        return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, navigationStatic);
    }
    // Feet at `at`.
    template <class C = Character> C* Make(Vector3 at = {0, 0.1f, 0}, const char* name = "Npc") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::CharacterController>()->center = Vector3(0, 1, 0);
        C* c = go->AddComponent<C>();
        c->save = false;
        return c;
    }
    // A camera on the camera hook: 12 m above the origin looking straight down (screen right is
    // world +x, screen up is world +z), or tilted down 60 degrees from the south.
    engine::Camera* TopCamera(bool tilted = false) {
        auto* go = GameObject::Create("Camera");
        go->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        go->transform()->SetPosition(tilted ? Vector3(0, 10, -6) : Vector3(0, 12, 0));
        go->transform()->SetRotation(Quaternion::Euler(tilted ? 60.f : 90.f, 0, 0));
        go->AddComponent<Orvane::Core::HookCamera>();
        return go->AddComponent<engine::Camera>();
    }
    static Vector3 Velocity(Character* c) { return c->GetComponent<engine::CharacterController>()->velocity(); }
    static Vector2 ScreenOf(engine::Camera* camera, Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    engine::SimulatedInput input;
};

TEST_F(LocomotionTest, TankDrivesAlongItsDirectionAndTurnsAboutUp) {
    Floor();
    struct Case {
        const char* what;
        Vector3 direction;
        float rotationY;
        float speed;  // expected horizontal speed
        float yawAfter10;  // degrees after 10 frames
    };
    // Not clamped: a direction of length 2 doubles the speed; backward is half speed while the
    // character faces forward (the movement facing rule slows what it does not face).
    for (const Case& k : {Case{"forward", Vector3::forward, 0, 4, 0}, Case{"long", Vector3::forward * 2, 0, 8, 0},
                          Case{"backward", Vector3::back, 0, 2, 0}, Case{"turning", Vector3::zero, 1, 0, 108},
                          Case{"turning left", Vector3::zero, -0.5f, 0, -54}}) {
        SCOPED_TRACE(k.what);
        auto* c = Make();
        Step(2);
        c->characterLocomotion.SetTankDirection(k.direction, k.rotationY);
        Step(1);
        EXPECT_NEAR(c->characterLocomotion.currentLocomotionSystem()->pivotSpeed, k.rotationY * 540 * 0.02f, 1e-3f);
        Step(9);
        EXPECT_NEAR(Yaw(c->transform()), k.yawAfter10, 0.2f);
        const Vector3 v = Velocity(c);
        EXPECT_NEAR(std::hypot(v.x, v.z), k.speed, 0.05f);
        EXPECT_LT(std::abs(v.x), 0.05f);  // along world z: the direction is not turned by the system
        engine::Object::Destroy(c->gameObject());
        Step(1);
    }
}

TEST_F(LocomotionTest, FacingRules) {
    Floor();
    TopCamera(true);
    auto* mark = GameObject::Create("Mark");
    mark->transform()->SetPosition({-500, 0, 500});  // far: the walk does not change its bearing
    struct Case {
        const char* what;
        FD face;
        OFD override;
        float yaw;  // expected after the turn
    };
    // The camera looks north and down: "camera direction" faces +z. The target is to the
    // north-west, the pointer east, the pointer's movement down the screen is south; the
    // override rule wins over the facing rule.
    const Case cases[] = {
        {"camera", FD::CameraDirection, OFD::None, 0},
        {"target", FD::Target, OFD::None, -45},
        {"override target", FD::MovementDirection, OFD::Target, -45},
        {"cursor", FD::GroundPlaneCursor, OFD::None, 90},
        {"cursor delta", FD::GroundPlaneCursorDelta, OFD::None, 180},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto* c = Make();
        c->transform()->SetRotation(Quaternion::Euler(0, 135, 0));
        CharacterLocomotion& loc = c->characterLocomotion;
        loc.faceDirection = k.face;
        loc.overrideFaceDirection = k.override;
        for (auto* target : {&loc.faceDirectionTarget, &loc.overrideFaceDirectionTarget}) {
            target->target = Orvane::Core::TargetPosition::Target::Transform;
            target->targetTransform = mark->transform();
        }
        engine::Camera* camera = engine::Camera::main();
        const bool delta = k.face == FD::GroundPlaneCursorDelta;
        input.SetMousePosition(ScreenOf(camera, delta ? Vector3(0, 0, 2) : Vector3(6, 0, 0)));
        Step(2);
        // Walking west all along: only the movement rule would face the way it walks.
        loc.SetDirectionalDirection(Vector3::left);
        for (int i = 0; i < 20; ++i) {
            if (delta) input.SetMousePosition(ScreenOf(camera, {0, 0, 2 - 0.2f * static_cast<float>(i + 1)}));
            Step(1);
        }
        const float yaw = Yaw(c->transform());
        EXPECT_NEAR(std::remainder(yaw - k.yaw, 360.f), 0, 0.5f) << "yaw " << yaw;
        // Not facing by movement: the walk is not slowed however the character is turned.
        const Vector3 v = Velocity(c);
        EXPECT_NEAR(std::hypot(v.x, v.z), 4, 0.05f);
        engine::Object::Destroy(c->gameObject());
        Step(1);
    }
}

TEST_F(LocomotionTest, FacingRulesWithoutTheirInputKeepTheRotation) {
    Floor();
    auto* c = Make();
    c->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    c->characterLocomotion.faceDirection = FD::CameraDirection;  // no camera at all
    Step(2);
    c->characterLocomotion.SetDirectionalDirection(Vector3::left);
    Step(10);
    EXPECT_NEAR(Yaw(c->transform()), 30, 0.01f);
    c->characterLocomotion.faceDirection = FD::GroundPlaneCursorDelta;  // the pointer stands still
    Step(10);
    EXPECT_NEAR(Yaw(c->transform()), 30, 0.01f);
    EXPECT_LT(Velocity(c).x, -3.9f);
}

TEST_F(LocomotionTest, RaySetTargetTakesTheNearestSolidHit) {
    Floor();
    Box("Table", {6, 0.5f, 0}, {2, 1, 2});
    Box("Cloud", {6, 4, 0}, {2, 1, 2})->GetComponent<engine::BoxCollider>()->isTrigger = true;
    auto* c = Make();
    Step(2);
    const engine::Ray down({6, 10, 0.5f}, Vector3::down);
    c->characterLocomotion.SetTarget(down, ~0);
    auto* target = dynamic_cast<LocomotionSystemTarget*>(c->characterLocomotion.currentLocomotionSystem());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->move);
    // The table's top, not the trigger above it nor the floor below.
    EXPECT_NEAR(target->targetPosition.y, 1, 1e-3f);
    EXPECT_NEAR(target->targetPosition.x, 6, 1e-3f);

    // A ray that meets nothing starts no move.
    c->characterLocomotion.Stop();
    Step(1);
    c->characterLocomotion.SetTarget(engine::Ray({0, 10, 0}, Vector3::up), ~0);
    EXPECT_FALSE(target->move);
    // Nor does a ray on a mask of no layers.
    c->characterLocomotion.SetTarget(down, 0);
    EXPECT_FALSE(target->move);
}

TEST_F(LocomotionTest, TargetOverTheNavigationMeshGoesAroundAWall) {
    Floor(true);
    Box("Wall", {-3, 1, 0}, {14, 2, 1}, true);  // from x = -10 to 4: the way is round its east end
    ASSERT_TRUE(engine::NavMesh::BuildForScene(engine::SceneManager::GetActiveScene()));
    auto* c = Make({0, 0.1f, -5});
    c->characterLocomotion.canUseNavigationMesh = true;
    c->characterLocomotion.GenerateNavmeshAgent();
    engine::NavMeshAgent* agent = c->GetComponent<engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->updatePosition);
    EXPECT_FALSE(agent->updateRotation);
    EXPECT_FLOAT_EQ(agent->radius, 0.5f);  // the collider's
    Step(2);
    EXPECT_FALSE(agent->enabled());  // the directional system moves with the collider

    int finished = 0;
    const Vector3 goal(0, 0, 5);
    c->characterLocomotion.SetTarget(goal, {true, Vector3::right}, 0.3f, [&] { ++finished; });
    EXPECT_TRUE(agent->enabled());
    float east = 0;
    for (int i = 0; i < 400 && finished == 0; ++i) {
        Step(1);
        east = std::max(east, c->transform()->position().x);
        if (i == 5) {
            EXPECT_EQ(c->characterLocomotion.currentLocomotionType(), LS::NavigationMeshAgent);
            EXPECT_GT(c->characterState.forwardSpeed.magnitude(), 0.5f);  // the agent's velocity
            EXPECT_FLOAT_EQ(c->characterState.isGrounded, 1);
        }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_GT(east, 4);  // went round the wall's end
    EXPECT_LE(FlatDistance(c->transform()->position(), goal), 0.3f + 0.05f);
    EXPECT_NEAR(Yaw(c->transform()), 90, 0.5f);  // the final rotation
    Step(2);
    EXPECT_FALSE(agent->enabled());  // stopped: the collider takes over again
    EXPECT_EQ(c->characterLocomotion.currentLocomotionType(), LS::CharacterController);
    EXPECT_EQ(finished, 1);
    EXPECT_LE(FlatDistance(c->transform()->position(), goal), 0.35f);
}

TEST_F(LocomotionTest, OnTheAgentTeleportWarpsAndKeepPositionHolds) {
    Floor(true);
    ASSERT_TRUE(engine::NavMesh::BuildForScene(engine::SceneManager::GetActiveScene()));
    auto* c = Make({0, 0.1f, -8});
    c->characterLocomotion.canUseNavigationMesh = true;
    c->characterLocomotion.GenerateNavmeshAgent();
    Step(2);
    int finished = 0;
    c->characterLocomotion.SetTarget({0, 0, 8}, {}, 0.2f, [&] { ++finished; });
    Step(10);
    ASSERT_EQ(c->characterLocomotion.currentLocomotionType(), LS::NavigationMeshAgent);
    // Warped ahead: the agent keeps its destination.
    c->characterLocomotion.Teleport({0, 0, 2});
    Step(1);
    EXPECT_GT(c->transform()->position().z, 1.9f);
    // An animation holding the character in place stops the agent while it lasts.
    c->characterLocomotion.SetAnimatorConstraint(CharacterLocomotion::ANIM_CONSTRAINT::KEEP_POSITION);
    Step(30);
    const float held = c->transform()->position().z;
    Step(10);
    EXPECT_NEAR(c->transform()->position().z, held, 0.01f);
    EXPECT_EQ(finished, 0);
    c->characterLocomotion.SetAnimatorConstraint(CharacterLocomotion::ANIM_CONSTRAINT::NONE);
    Step(100);
    EXPECT_EQ(finished, 1);
    EXPECT_LE(FlatDistance(c->transform()->position(), {0, 0, 8}), 0.25f);
}

TEST_F(LocomotionTest, TargetOffTheMeshOrUnreachableWalksStraight) {
    Floor(true);
    ASSERT_TRUE(engine::NavMesh::BuildForScene(engine::SceneManager::GetActiveScene()));
    auto* c = Make();
    c->characterLocomotion.canUseNavigationMesh = true;
    c->characterLocomotion.GenerateNavmeshAgent();
    Step(2);
    // Far outside the floor: no point of the mesh within 1 unit, no complete path.
    c->characterLocomotion.SetTarget({0, 0, 30});
    auto* target = dynamic_cast<LocomotionSystemTarget*>(c->characterLocomotion.currentLocomotionSystem());
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->usingNavmesh);
    Step(10);
    EXPECT_EQ(c->characterLocomotion.currentLocomotionType(), LS::CharacterController);
    EXPECT_GT(c->transform()->position().z, 0.3f);
}

TEST_F(LocomotionTest, FollowKeepsWithinItsBand) {
    Floor();
    auto* leader = GameObject::Create("Leader");
    leader->transform()->SetPosition({0, 0.1f, 3});
    auto* c = Make();
    Step(2);
    c->characterLocomotion.FollowTarget(leader->transform(), 1.5f, 4);
    auto* follow = dynamic_cast<LocomotionSystemFollow*>(c->characterLocomotion.currentLocomotionSystem());
    ASSERT_NE(follow, nullptr);
    Step(20);
    EXPECT_FALSE(follow->isFollowing);  // 3 away: inside the band
    EXPECT_NEAR(c->transform()->position().z, 0, 1e-3f);

    leader->transform()->SetPosition({0, 0.1f, 8});
    Step(1);
    EXPECT_TRUE(follow->isFollowing);
    Step(200);
    EXPECT_FALSE(follow->isFollowing);
    const float stoppedAt = c->transform()->position().z;
    EXPECT_NEAR(stoppedAt, 8 - 1.5f, 0.1f);  // stopped at the inner radius

    // Back to 3.5 away: still inside the band, so it stays; past 4 it follows again.
    leader->transform()->SetPosition({0, 0.1f, stoppedAt + 3.5f});
    Step(20);
    EXPECT_FALSE(follow->isFollowing);
    EXPECT_NEAR(c->transform()->position().z, stoppedAt, 1e-3f);
    leader->transform()->SetPosition({0, 0.1f, stoppedAt + 4.5f});
    Step(1);
    EXPECT_TRUE(follow->isFollowing);

    // A target that is gone ends the following.
    engine::Object::Destroy(leader);
    Step(2);
    EXPECT_FALSE(follow->isFollowing);
}

TEST_F(LocomotionTest, FollowOverTheNavigationMesh) {
    Floor(true);
    Box("Wall", {-3, 1, 0}, {14, 2, 1}, true);
    ASSERT_TRUE(engine::NavMesh::BuildForScene(engine::SceneManager::GetActiveScene()));
    auto* leader = GameObject::Create("Leader");
    leader->transform()->SetPosition({0, 0, 5});
    auto* c = Make({0, 0.1f, -5});
    c->characterLocomotion.canUseNavigationMesh = true;
    c->characterLocomotion.GenerateNavmeshAgent();
    Step(2);
    c->characterLocomotion.FollowTarget(leader->transform(), 1, 3);
    float east = 0;
    for (int i = 0; i < 400; ++i) {
        Step(1);
        east = std::max(east, c->transform()->position().x);
    }
    auto* follow = dynamic_cast<LocomotionSystemFollow*>(c->characterLocomotion.currentLocomotionSystem());
    EXPECT_FALSE(follow->isFollowing);
    EXPECT_GT(east, 4);
    EXPECT_LE(Vector3::Distance(c->transform()->position(), leader->transform()->position()), 1.2f);
    EXPECT_GT(c->transform()->position().z, 3);
}

TEST_F(LocomotionTest, RootMovementFollowsItsCurvesInTheCharactersFrame) {
    Floor();
    auto* c = Make();
    c->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // forward is world +x
    Step(2);
    engine::FloatCurve forward{"forward", {0, 1}, {0, 1}};
    engine::FloatCurve sides{"sides", {0, 1}, {0, -0.5f}};
    engine::FloatCurve none{"vertical", {0}, {0}};
    const Vector3 start = c->transform()->position();
    c->RootMovement(3, 0.5f, 1, forward, sides, none);
    EXPECT_TRUE(c->characterLocomotion.currentLocomotionSystem()->isRootMoving());
    Step(30);
    EXPECT_FALSE(c->characterLocomotion.currentLocomotionSystem()->isRootMoving());
    const Vector3 moved = c->transform()->position() - start;
    // 3 forward and 1.5 to the left (local -x is world +z here), short of the last frame's share.
    EXPECT_NEAR(moved.x, 3, 0.15f);
    EXPECT_NEAR(moved.z, 1.5f, 0.1f);
    EXPECT_NEAR(moved.y, 0, 0.05f);  // gravity kept it on the floor
    EXPECT_NEAR(Yaw(c->transform()), 90, 0.01f);
}

TEST_F(LocomotionTest, SlidingOnASlopeSteeperThanTheLimit) {
    // A 60-degree ramp rising toward +z; the collider's slope limit is 45.
    auto* ramp = Box("Ramp", {0, 0, 0}, {6, 1, 20});
    ramp->transform()->SetRotation(Quaternion::Euler(-60, 0, 0));
    Box("Ground", {0, -12, 0}, {60, 1, 60});
    auto* c = Make({0, 1.2f, 0});
    int firstSliding = -1;
    float slideSpeed = 0;
    for (int i = 0; i < 40; ++i) {
        Step(1);
        auto* system = c->characterLocomotion.currentLocomotionSystem();
        if (firstSliding < 0 && system->isSliding) {
            firstSliding = i;
            slideSpeed = system->slideDirection.magnitude();
        }
    }
    // The smoothed value passes 0.5 about 0.3 s after the slope is first touched.
    EXPECT_GE(firstSliding, 12);
    EXPECT_LE(firstSliding, 22);
    EXPECT_NEAR(slideSpeed, 4, 1e-3f);  // runSpeed
    EXPECT_NEAR(Vector3::Angle(c->characterLocomotion.terrainNormal, Vector3::up), 60, 1);
}

// ---- player input ----

TEST_F(LocomotionTest, TankControlDrivesOnTheCharactersOwnAxis) {
    Floor();
    auto* p = Make<PlayerCharacter>({0, 0.1f, 0}, "Player");
    p->inputType = PlayerCharacter::INPUT_TYPE::TankControl;
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    p->useAcceleration = false;
    Step(2);
    input.PressKey(engine::KeyCode::W);
    Step(20);
    EXPECT_GT(Velocity(p).x, 3.9f);  // forward is world +x: W drives along it
    EXPECT_NEAR(Yaw(p->transform()), 90, 0.01f);
    input.ReleaseKey(engine::KeyCode::W);
    input.PressKey(engine::KeyCode::D);
    Step(20);
    EXPECT_GT(std::remainder(Yaw(p->transform()) - 90, 360.f), 30);  // turned right, in place
    EXPECT_NEAR(std::hypot(Velocity(p).x, Velocity(p).z), 0, 0.05f);
    input.ReleaseKey(engine::KeyCode::D);
    // Not controllable: the keys do nothing.
    p->characterLocomotion.SetIsControllable(false);
    const float yaw = Yaw(p->transform());
    input.PressKey(engine::KeyCode::D);
    Step(10);
    EXPECT_NEAR(Yaw(p->transform()), yaw, 0.01f);
}

// A touch stick held at `stick` for the tank and side-scroll modes, restored afterwards.
struct HeldStick {
    static inline engine::Vector2 stick;
    explicit HeldStick(engine::Vector2 at) {
        stick = at;
        Orvane::Characters::TouchStickInput::inUse = [] { return true; };
        Orvane::Characters::TouchStickInput::direction = [](PlayerCharacter&) { return stick; };
    }
    ~HeldStick() {
        Orvane::Characters::TouchStickInput::inUse = previousInUse;
        Orvane::Characters::TouchStickInput::direction = previousDirection;
    }
    decltype(Orvane::Characters::TouchStickInput::inUse) previousInUse = Orvane::Characters::TouchStickInput::inUse;
    decltype(Orvane::Characters::TouchStickInput::direction) previousDirection =
        Orvane::Characters::TouchStickInput::direction;
};

TEST_F(LocomotionTest, TheTouchStickDrivesTheTankAndSideScrollModesInsteadOfTheKeys) {
    Floor();
    // Tank: the stick's y drives along the facing (+x here), its x turns; W is not read.
    {
        auto* p = Make<PlayerCharacter>({0, 0.1f, 0}, "Player");
        p->inputType = PlayerCharacter::INPUT_TYPE::TankControl;
        p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        p->useAcceleration = false;
        Step(2);
        HeldStick held({0, 1});
        input.PressKey(engine::KeyCode::S);  // backward on the keys: ignored while the stick is used
        Step(20);
        EXPECT_GT(Velocity(p).x, 3.9f);
        EXPECT_NEAR(Yaw(p->transform()), 90, 0.01f);
        input.ReleaseKey(engine::KeyCode::S);
        HeldStick::stick = {-1, 0};
        Step(5);
        // Full left at once (not smoothed like the key axis): 5 frames of 10.8 degrees.
        EXPECT_NEAR(std::remainder(Yaw(p->transform()) - 90, 360.f), -54, 11);
        EXPECT_NEAR(std::hypot(Velocity(p).x, Velocity(p).z), 0, 0.05f);
        engine::Object::Destroy(p->gameObject());
        Step(1);
    }
    // Side scroll: the stick's x along world x or z, negated with invertAxis; its y is not read.
    struct Case {
        PlayerCharacter::INPUT_TYPE mode;
        bool invert;
        Vector3 expected;  // flat velocity direction
    };
    for (const Case& k : {Case{PlayerCharacter::INPUT_TYPE::SideScrollX, false, {1, 0, 0}},
                          Case{PlayerCharacter::INPUT_TYPE::SideScrollX, true, {-1, 0, 0}},
                          Case{PlayerCharacter::INPUT_TYPE::SideScrollZ, false, {0, 0, 1}}}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(k.mode) << (k.invert ? " inverted" : ""));
        auto* p = Make<PlayerCharacter>({0, 0.1f, 0}, "Player");
        p->inputType = k.mode;
        p->invertAxis = k.invert;
        p->useAcceleration = false;
        Step(2);
        HeldStick held({1, 1});
        Step(20);
        Vector3 v = Velocity(p);
        v.y = 0;
        EXPECT_GT(v.magnitude(), 3.9f);
        EXPECT_LT(Vector3::Distance(v.normalized(), k.expected), 0.01f);
        engine::Object::Destroy(p->gameObject());
        Step(1);
    }
}

// A full-screen canvas with a 200 x 200 px panel at the top-left corner of the screen.
engine::GameObject* MakeCornerPanel() {
    engine::GameObject* system = GameObject::Create("EventSystem");
    system->AddComponent<engine::EventSystem>();
    system->AddComponent<engine::StandaloneInputModule>();
    engine::GameObject* canvasObject = GameObject::Create("Canvas");
    engine::RequireRectTransform(canvasObject);
    canvasObject->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvasObject->transform(), false);
    engine::RectTransform* rt = engine::RequireRectTransform(panel);
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {200, 200};
    panel->AddComponent<engine::Image>();
    return panel;
}

TEST_F(LocomotionTest, PointAndClickWalksToTheClickedPointUnlessOverUI) {
    Floor();
    engine::Camera* camera = TopCamera();
    MakeCornerPanel();
    auto* p = Make<PlayerCharacter>({0, 0.1f, 0}, "Player");
    p->inputType = PlayerCharacter::INPUT_TYPE::PointAndClick;
    Step(2);
    // Over the panel: the click is the UI's, the player stays.
    input.SetMousePosition({50, static_cast<float>(engine::Screen::height()) - 50});
    Step(1);
    input.SetMouseButton(0, true);
    Step(1);
    input.SetMouseButton(0, false);
    Step(10);
    EXPECT_TRUE(p->uiConstrained);
    EXPECT_NEAR(p->transform()->position().x, 0, 1e-3f);

    const Vector3 goal(3, 0, -2);
    input.SetMousePosition(ScreenOf(camera, goal));
    Step(1);
    input.SetMouseButton(0, true);
    Step(1);
    input.SetMouseButton(0, false);
    EXPECT_FALSE(p->uiConstrained);
    // The right button is not the move button.
    Step(120);
    EXPECT_LE(FlatDistance(p->transform()->position(), goal), 0.06f);
    p->mouseButtonMove = PlayerCharacter::MOUSE_BUTTON::RightClick;
    input.SetMousePosition(ScreenOf(camera, {-3, 0, 0}));
    Step(1);
    input.SetMouseButton(0, true);
    Step(1);
    input.SetMouseButton(0, false);
    Step(30);
    EXPECT_LE(FlatDistance(p->transform()->position(), goal), 0.06f);

    // A finger on the panel counts as well, the mouse pointer being elsewhere.
    engine::Input::simulateMouseWithTouches = false;
    EXPECT_FALSE(p->uiConstrained);
    input.BeginTouch(4, {50, static_cast<float>(engine::Screen::height()) - 50});
    Step(2);
    EXPECT_TRUE(p->uiConstrained);
    input.EndTouch(4);
    Step(2);
    EXPECT_FALSE(p->uiConstrained);
    engine::Input::simulateMouseWithTouches = true;
}

TEST_F(LocomotionTest, FollowPointerWalksTowardThePointerWhileHeld) {
    Floor();
    engine::Camera* camera = TopCamera();
    auto* p = Make<PlayerCharacter>({0, 0.1f, 0}, "Player");
    p->inputType = PlayerCharacter::INPUT_TYPE::FollowPointer;
    Step(2);
    input.SetMousePosition(ScreenOf(camera, {8, 0, 0}));
    input.SetMouseButton(0, true);
    Step(25);
    // Half a second toward +x at about full speed; the target is kept a unit ahead, so no slowing.
    const float held = p->transform()->position().x;
    EXPECT_GT(held, 1.5f);
    auto* target = dynamic_cast<LocomotionSystemTarget*>(p->characterLocomotion.currentLocomotionSystem());
    ASSERT_NE(target, nullptr);
    EXPECT_NEAR(target->targetPosition.x - p->transform()->position().x, 1, 0.15f);
    input.SetMouseButton(0, false);
    Step(50);
    // Released: it finishes the last step of at most a unit and stands.
    EXPECT_LT(p->transform()->position().x, held + 1.2f);
    EXPECT_FALSE(target->move);
}

}  // namespace

namespace {

// A build list of one scene, "Yard": a floor and a player standing at the origin.
class YardBuild : public engine::SceneSource {
public:
    bool Has(std::string_view name) const override { return name == "Yard"; }
    int BuildIndexOf(std::string_view name) const override { return Has(name) ? 0 : -1; }
    std::string NameAt(int index) const override { return index == 0 ? "Yard" : ""; }
    bool Build(std::string_view, engine::Scene& scene, std::string&) override {
        auto* floor = GameObject::CreateIn(&scene, "Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        auto* player = GameObject::CreateIn(&scene, "Player");
        player->transform()->SetPosition({0, 0.1f, 0});
        player->AddComponent<engine::CharacterController>()->center = Vector3(0, 1, 0);
        player->AddComponent<PlayerCharacter>()->save = false;
        return true;
    }
};

TEST_F(LocomotionTest, TheSceneLoadingActionPlacesThePlayerOfTheLoadedScene) {
    engine::SceneManager::SetSource(std::make_shared<YardBuild>());
    auto* action = GameObject::Create("Loader")->AddComponent<Orvane::Core::ActionLoadScenePlayer>();
    action->sceneName.value = "Yard";
    action->playerPosition = {5, 0.1f, -3};
    action->playerRotation = Quaternion::Euler(0, -90, 0);
    action->InstantExecute(action->gameObject(), {}, 0);
    EXPECT_TRUE(PlayerCharacter::ON_LOAD_SCENE_DATA.active);
    Step(2);
    auto* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->transform()->position().x, 5, 1e-3f);
    EXPECT_NEAR(player->transform()->position().z, -3, 1e-3f);
    EXPECT_NEAR(Yaw(player->transform()), -90, 0.01f);
    EXPECT_FALSE(PlayerCharacter::ON_LOAD_SCENE_DATA.active);  // consumed: the next player stays put
    EXPECT_NE(player->GetComponent<Orvane::Core::HookPlayer>(), nullptr);
    engine::SceneManager::SetSource(nullptr);
}

TEST_F(LocomotionTest, ATargetCallbackMaySendTheCharacterOn) {
    Floor();
    auto* c = Make();
    Step(2);
    std::vector<int> arrivals;
    c->characterLocomotion.SetTarget({0, 0, 3}, {}, 0.1f, [&] {
        arrivals.push_back(1);
        c->characterLocomotion.SetTarget({3, 0, 3}, {}, 0.1f, [&] { arrivals.push_back(2); });
    });
    Step(200);
    EXPECT_EQ(arrivals, (std::vector<int>{1, 2}));
    EXPECT_LE(FlatDistance(c->transform()->position(), {3, 0, 3}), 0.11f);
}

// A saved character, woken with its identity and feet at `at`.
template <class C> C* Saved(Vector3 at, const char* name, const char* gid) {
    auto* go = GameObject::Create(name);
    go->SetActive(false);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::CharacterController>()->center = Vector3(0, 1, 0);
    C* c = go->AddComponent<C>();
    c->gid = gid;
    go->SetActive(true);
    return c;
}

TEST_F(LocomotionTest, ACharacterMadeAfterALoadTakesItsRecordAtOnceWhileThePlayerWaits) {
    Floor();
    Orvane::Core::SaveLoadManager* manager = Orvane::Core::SaveLoadManager::Instance();
    const char* guardId = "5b8e2f10-7c3d-4a96-b1e4-0d9f8a7c6b52";
    auto* guard = Saved<Character>({3, 0.1f, 0}, "Guard", guardId);
    auto* player = Saved<PlayerCharacter>({-3, 0.1f, 0}, "Player", "");
    Step(2);
    manager->Save(1);
    Step(1);
    manager->Load(1);
    Step(2);
    engine::Object::Destroy(guard->gameObject());
    engine::Object::Destroy(player->gameObject());
    Step(1);

    auto* guardAgain = Saved<Character>({0, 0.1f, 5}, "Guard", guardId);
    auto* playerAgain = Saved<PlayerCharacter>({0, 0.1f, -5}, "Player", "");
    EXPECT_NEAR(guardAgain->transform()->position().x, 3, 1e-3f);  // placed on creation
    EXPECT_NEAR(guardAgain->transform()->position().z, 0, 1e-3f);
    EXPECT_NEAR(playerAgain->transform()->position().z, -5, 1e-3f);  // waits for a full load
    manager->Load(1);
    Step(2);
    EXPECT_NEAR(playerAgain->transform()->position().x, -3, 1e-3f);
    EXPECT_NEAR(playerAgain->transform()->position().z, 0, 1e-3f);
}

}  // namespace
