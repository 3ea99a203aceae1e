// Bodies: gravity over fixed steps, kinematic bodies following their transform, force modes,
// constraints, sleep, and joints.
#include <cmath>

#include "engine/physics/configurable_joint.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_tests {
namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;

TEST_F(PhysicsTest, FallsUnderGravityOneBulletStepPerFixedStep) {
    auto* ball = Ball("Ball", {0, 100, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    // Frames of varying length: the world still advances in fixed steps only.
    int frames = 0;
    while (Physics::stepCount() < 50) {
        engine.Step(frames % 2 ? 0.013 : 0.027);
        ++frames;
    }
    ASSERT_EQ(Physics::stepCount(), 50);  // 1 s of fixed steps
    EXPECT_NEAR(rb->velocity().y, -9.81f, 9.81f * 0.02f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-5f);
    // The transform follows the body: fallen about g t^2 / 2 (a little more with whole steps).
    float fallen = 100 - ball->transform()->position().y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(ball->transform()->position(), rb->position());
}

TEST_F(PhysicsTest, GravitySettingAndUseGravity) {
    auto* a = Ball("A", {0, 0, 0}, 0.5f);
    auto* b = Ball("B", {5, 0, 0}, 0.5f);
    b->GetComponent<Rigidbody>()->useGravity = false;
    Physics::SetGravity({0, 0, 5});
    EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 5));
    Steps(10);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().z, 1.0f, 1e-3f);
    EXPECT_EQ(b->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Floor();
    auto* mover = Box("Mover", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = mover->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* crate = Box("Crate", {2, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    Steps(5);
    EXPECT_EQ(rb->position(), Vector3(0, 0.5f, 0));  // no falling, no moving

    // Moving the transform moves the body, through the crate's place.
    for (int i = 0; i < 50; ++i) {
        mover->transform()->SetPosition({0.05f * (i + 1), 0.5f, 0});
        Steps(1);
        EXPECT_TRUE(engine::Approximately(rb->position(), mover->transform()->position(), 1e-5f));
    }
    EXPECT_TRUE(engine::Approximately(mover->transform()->position(), Vector3(2.5f, 0.5f, 0), 1e-5f));
    // The crate was pushed ahead of it.
    EXPECT_GT(crate->transform()->position().x, 2.9f);
    // Queries see the kinematic body where its transform is.
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2.5f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), mover);

    // MovePosition takes it there during the next step.
    rb->MovePosition({-3, 0.5f, 0});
    EXPECT_TRUE(engine::Approximately(mover->transform()->position(), Vector3(2.5f, 0.5f, 0), 1e-5f));
    Steps(1);
    EXPECT_TRUE(engine::Approximately(mover->transform()->position(), Vector3(-3, 0.5f, 0), 1e-5f));
}

struct ForceCase {
    ForceMode mode;
    float expectedVelocity;  // after one step, for 10 units along X on a 2 kg body
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, GiveTheExpectedVelocityChange) {
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVelocity, 1e-4f);
    // Forces last one step; the velocity then stays.
    Steps(3);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVelocity, 1e-4f);
}

// dt = 0.02 s: a force of 10 N on 2 kg gives 5 m/s^2 for one step.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.1f}, ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::Impulse, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(PhysicsTest, TorqueExplosionAndPointVelocity) {
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().y, 3.0f, 1e-5f);
    // A point 1 m along +X on a body turning about +Y moves along -Z (left-handed, as our
    // rotations are: turning +Y carries +Z to +X and +X to -Z).
    EXPECT_TRUE(engine::Approximately(rb->GetPointVelocity({1, 0, 0}), Vector3(0, 0, -3), 1e-4f));

    auto* near = Ball("Near", {2, 0, 0}, 0.5f);
    auto* far = Ball("Far", {10, 0, 0}, 0.5f);
    near->GetComponent<Rigidbody>()->useGravity = false;
    far->GetComponent<Rigidbody>()->useGravity = false;
    // Radius 5: Near's surface is 1.5 away (70 % of the force), Far is out of reach.
    near->GetComponent<Rigidbody>()->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
    far->GetComponent<Rigidbody>()->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
    EXPECT_TRUE(engine::Approximately(near->GetComponent<Rigidbody>()->velocity(), Vector3(7, 0, 0), 1e-3f));
    EXPECT_EQ(far->GetComponent<Rigidbody>()->velocity(), Vector3::zero);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    auto* ball = Ball("Ball", {0, 5, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 0, 2}, ForceMode::VelocityChange);
    Steps(25);
    EXPECT_NEAR(ball->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(ball->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_TRUE(engine::Approximately(ball->transform()->rotation(), engine::Quaternion::identity));
}

TEST_F(PhysicsTest, BodiesFallAsleepOnTheFloorAndWakeWhenPushed) {
    Floor();
    auto* box = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = box->AddComponent<Rigidbody>();
    Steps(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(5);
    EXPECT_GT(box->transform()->position().y, 0.8f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(PhysicsTest, SwitchingToKinematicStopsTheBody) {
    auto* ball = Ball("Ball", {0, 10, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(10);
    float y = ball->transform()->position().y;
    rb->isKinematic = true;
    Steps(10);
    EXPECT_EQ(ball->transform()->position().y, y);
    EXPECT_EQ(rb->velocity(), Vector3::zero);
    rb->isKinematic = false;
    Steps(10);
    EXPECT_LT(ball->transform()->position().y, y - 0.1f);
}

TEST_F(PhysicsTest, TeleportingTheTransformMovesADynamicBody) {
    auto* ball = Ball("Ball", {0, 10, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(5);
    ball->transform()->SetPosition({20, 10, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 20.0f, 1e-4f);
    EXPECT_LT(rb->velocity().y, -0.5f);  // keeps falling: the teleport keeps the velocity
}

TEST_F(PhysicsTest, JointHoldsABodyAtItsDistanceFromTheWorldAnchor) {
    auto* bob = Ball("Bob", {2, 0, 0}, 0.25f);
    auto* joint = bob->AddComponent<engine::ConfigurableJoint>();
    joint->anchor = {-2, 0, 0};  // the world origin
    joint->xMotion = joint->yMotion = joint->zMotion = engine::ConfigurableJointMotion::Locked;
    Steps(1);
    EXPECT_TRUE(joint->isConnected());
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        Vector3 p = bob->transform()->position();
        EXPECT_NEAR(p.magnitude(), 2.0f, 0.05f) << "step " << i;
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, -1.9f);  // it swung down like a pendulum
}

TEST_F(PhysicsTest, JointBetweenTwoBodiesKeepsThemTogether) {
    auto* a = Box("A", {0, 5, 0}, {1, 1, 1});
    auto* rbA = a->AddComponent<Rigidbody>();
    rbA->isKinematic = true;
    auto* b = Box("B", {0, 3.5f, 0}, {0.5f, 0.5f, 0.5f});
    b->AddComponent<Rigidbody>();
    auto* joint = b->AddComponent<engine::ConfigurableJoint>();
    joint->connectedBody = rbA;
    joint->anchor = {0, 1.5f, 0};
    joint->xMotion = joint->yMotion = joint->zMotion = engine::ConfigurableJointMotion::Locked;
    joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = engine::ConfigurableJointMotion::Locked;
    Steps(50);
    EXPECT_NEAR(b->transform()->position().y, 3.5f, 0.02f);
    // Without its connected body in the world the joint holds nothing.
    rbA->SetEnabled(false);
    EXPECT_FALSE(joint->isConnected());
    Steps(25);
    EXPECT_LT(b->transform()->position().y, 3.0f);
    EXPECT_FALSE(joint->isConnected());
}

}  // namespace
}  // namespace physics_tests
