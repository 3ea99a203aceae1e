// Character controller movement: steps, slopes, sliding along walls, ground detection.
#include <cmath>

#include "engine/core/debug.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_tests {
namespace {

using engine::CharacterController;
using engine::CollisionFlags;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class ControllerTest : public PhysicsTest {
protected:
    // Standing on the floor: capsule of height 2 and radius 0.5, skinWidth above the floor.
    CharacterController* Player(Vector3 at = {0, 1.2f, 0}) {
        auto* go = GameObject::Create("Player");
        go->transform()->SetPosition(at);
        auto* cc = go->AddComponent<CharacterController>();
        for (int i = 0; i < 5; ++i) cc->Move(Vector3(0, -0.1f, 0));  // settle on the ground
        return cc;
    }
    // Walks along +X (with a little gravity) for `frames` moves of `speed` per frame.
    void Walk(CharacterController* cc, int frames, Vector3 step = {0.05f, 0, 0}) {
        for (int i = 0; i < frames; ++i) {
            cc->Move(step + Vector3(0, -0.05f, 0));
            Steps(1);
        }
    }
    static float Y(CharacterController* cc) { return cc->transform()->position().y; }
    static float X(CharacterController* cc) { return cc->transform()->position().x; }

    // A ramp rising along +X at `degrees`, meeting the floor at x = 2.
    void Ramp(float degrees) {
        float a = degrees * engine::Mathf::Deg2Rad;
        Vector3 normal(-std::sin(a), std::cos(a), 0);
        Vector3 along(std::cos(a), std::sin(a), 0);
        const float length = 12, thickness = 0.4f;
        auto* ramp =
            Box("Ramp", Vector3(2, 0, 0) + along * (length / 2) - normal * (thickness / 2), {length, thickness, 6});
        ramp->transform()->SetRotation(Quaternion::FromToRotation(Vector3::up, normal));
    }
};

TEST_F(ControllerTest, RestsSkinWidthAboveTheFloorAndIsGrounded) {
    Floor();
    auto* cc = Player();
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Y(cc), 1.0f + cc->skinWidth, 0.01f);
    EXPECT_EQ(cc->Move(Vector3(0, -0.01f, 0)), CollisionFlags::Below);

    // In the air nothing is below.
    auto* flying = GameObject::Create("Flying");
    flying->transform()->SetPosition({10, 5, 0});
    auto* air = flying->AddComponent<CharacterController>();
    EXPECT_EQ(air->Move(Vector3(0, -0.01f, 0)), CollisionFlags::None);
    EXPECT_FALSE(air->isGrounded());
    EXPECT_NEAR(flying->transform()->position().y, 4.99f, 1e-4f);

    // SimpleMove falls under gravity until it lands.
    int frames = 0;
    while (!air->SimpleMove(Vector3(0, 0, 0)) && frames < 200) {
        engine.Step(0.02);
        ++frames;
    }
    EXPECT_TRUE(air->isGrounded());
    EXPECT_NEAR(flying->transform()->position().y, 1.0f + air->skinWidth, 0.02f);
    EXPECT_GT(frames, 20);  // about sqrt(2 * 4 / g) = 0.9 s of falling
}

TEST_F(ControllerTest, HitsCeilingAndWall) {
    Floor();
    Box("Ceiling", {0, 3.5f, 0}, {4, 1, 4});
    auto* cc = Player();
    EXPECT_TRUE(engine::HasAny(cc->Move(Vector3(0, 2, 0)), CollisionFlags::Above));
    EXPECT_NEAR(Y(cc) + 1.0f + cc->skinWidth, 3.0f, 0.01f);  // top of the capsule at the ceiling, less the skin

    Box("Wall", {3, 1, 0}, {1, 4, 4});
    CollisionFlags flags = cc->Move(Vector3(3, 0, 0));
    EXPECT_TRUE(engine::HasAny(flags, CollisionFlags::Sides));
    EXPECT_NEAR(X(cc), 2.5f - 0.5f - cc->skinWidth, 0.01f);
}

struct StepCase {
    float height;
    bool climbs;
};

class ControllerSteps : public ControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ControllerSteps, ClimbsOnlyStepsWithinStepOffset) {
    const StepCase& c = GetParam();
    Floor();
    Box("Step", {4, c.height / 2, 0}, {4, c.height, 4});  // from x = 2 to 6
    auto* cc = Player();
    float ground = Y(cc);
    Walk(cc, 80);  // 4 m
    if (c.climbs) {
        EXPECT_GT(X(cc), 3.5f);
        EXPECT_NEAR(Y(cc), ground + c.height, 0.02f);
        EXPECT_TRUE(cc->isGrounded());
    } else {
        // Stopped in front of it (the rounded bottom meets a low step's edge a little sooner).
        EXPECT_LE(X(cc), 2.0f - 0.5f);
        EXPECT_GE(X(cc), 2.0f - 0.5f - cc->skinWidth - 0.01f);
        EXPECT_NEAR(Y(cc), ground, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, ControllerSteps,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true}, StepCase{0.35f, false},
                                           StepCase{0.6f, false}));

TEST_F(ControllerTest, WalksDownStepsStayingGrounded) {
    Floor();
    Box("Platform", {-3, 0.1f, 0}, {6, 0.2f, 4});  // x -6..0, top at 0.2
    auto* cc = Player({-1.5f, 1.4f, 0});
    ASSERT_TRUE(cc->isGrounded());
    for (int i = 0; i < 60; ++i) {
        cc->Move(Vector3(0.05f, -0.01f, 0));
        EXPECT_TRUE(cc->isGrounded()) << "frame " << i;  // snapped down the step, never in the air
    }
    EXPECT_NEAR(Y(cc), 1.0f + cc->skinWidth, 0.02f);
}

struct SlopeCase {
    float degrees;
    bool climbs;
};

class ControllerSlopes : public ControllerTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(ControllerSlopes, ClimbsOnlySlopesWithinSlopeLimit) {
    const SlopeCase& c = GetParam();
    Floor();
    Ramp(c.degrees);
    auto* cc = Player();
    float ground = Y(cc);
    Walk(cc, 120);  // 6 m along X, the ramp starts 2 m ahead
    if (c.climbs) {
        // Up the ramp: at x the ramp is (x - 2) tan(angle) high.
        EXPECT_GT(X(cc), 5.0f);
        float expected = ground + (X(cc) - 2) * std::tan(c.degrees * engine::Mathf::Deg2Rad);
        EXPECT_NEAR(Y(cc), expected, 0.35f);
        EXPECT_GT(Y(cc), ground + 0.8f);
    } else {
        EXPECT_LT(X(cc), 2.0f);
        EXPECT_LT(Y(cc), ground + 0.25f);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, ControllerSlopes,
                         ::testing::Values(SlopeCase{15, true}, SlopeCase{30, true}, SlopeCase{40, true},
                                           SlopeCase{55, false}, SlopeCase{70, false}));

TEST_F(ControllerTest, SlidesAlongAWallHitAtFortyFiveDegrees) {
    Floor();
    // A wall across the path, turned 45 degrees: its face towards the player has the normal
    // (-1, 0, 1) / sqrt 2, passing through (3, 0, 0).
    Vector3 n = Vector3(-1, 0, 1).normalized();
    auto* wall = Box("Wall", Vector3(3, 1, 0) - n * 0.5f, {20, 2, 1});
    wall->transform()->SetRotation(Quaternion::LookRotation(n));
    auto* cc = Player();
    Walk(cc, 200);  // 10 m asked along +X

    Vector3 p = cc->transform()->position();
    // It never goes through the wall: it stays radius + skin in front of it.
    float gap = Vector3::Dot(p - Vector3(3, 0, 0), n);
    EXPECT_NEAR(gap, 0.5f + cc->skinWidth, 0.02f);
    // Once against the wall, each move keeps its component along the wall, cos 45 of it.
    Vector3 along = Vector3(1, 0, 1).normalized();
    float travelled = Vector3::Dot(p, along);
    // 2.42 m to reach the wall (along +X), then the rest at 0.05 cos 45 per frame.
    float toWall = 3 - (0.5f + cc->skinWidth) * std::sqrt(2.0f);
    float alongWall = (10 - toWall) * std::cos(engine::Mathf::PI / 4);
    EXPECT_NEAR(travelled, toWall * std::cos(engine::Mathf::PI / 4) + alongWall, 0.15f);
    EXPECT_GT(p.z, 3.0f);
    EXPECT_TRUE(engine::HasAny(cc->collisionFlags(), CollisionFlags::Sides));
}

TEST_F(ControllerTest, ReportsHitsToItsObjectAndPushesNoStaticAround) {
    Floor();
    auto* cc = Player();
    auto* onPlayer = Record(cc->gameObject());
    cc->Move(Vector3(0, -0.1f, 0));
    ASSERT_EQ(onPlayer->Count("ControllerHit"), 1);
    EXPECT_EQ(onPlayer->log[0].other, "Floor");
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);  // it did not move: it stands on the floor
}

TEST_F(ControllerTest, BodiesCollideWithTheController) {
    Floor();
    auto* cc = Player();
    auto* ball = Ball("Ball", {0, 4, 0}, 0.3f);
    Steps(80);
    // The ball landed on the controller's head and stays above it (or rolled off), never inside.
    Vector3 b = ball->transform()->position();
    Vector3 c = cc->transform()->position();
    float horizontal = Vector3(b.x - c.x, 0, b.z - c.z).magnitude();
    if (horizontal < 0.5f) {
        EXPECT_GT(b.y, c.y + 1.0f);
    } else {
        EXPECT_GT(b.y, 0.2f);
    }
}

TEST_F(ControllerTest, MovingInactiveControllerWarnsAndStays) {
    Floor();
    auto* cc = Player();
    Vector3 before = cc->transform()->position();
    cc->SetEnabled(false);
    engine::LogCapture log;
    EXPECT_EQ(cc->Move(Vector3(1, 0, 0)), CollisionFlags::None);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "inactive controller"));
    EXPECT_EQ(cc->transform()->position(), before);
}

}  // namespace
}  // namespace physics_tests
