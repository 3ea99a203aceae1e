// Contact messages: trigger and collision enter / stay / exit, delivered after the step to
// both sides, paired also when a side goes away, and never for two static colliders.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_tests {
namespace {

using engine::GameObject;
using engine::Physics;
using engine::Vector3;

TEST_F(PhysicsTest, BodyFallingThroughVolumeEntersStaysAndExitsOnBothSidesAfterTheSteps) {
    auto* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* ball = Ball("Ball", {0, 2, 0}, 0.25f);
    auto* onVolume = Record(volume);
    auto* onBall = Record(ball);

    Steps(60);  // 1.2 s: falls 7 m, well through the volume

    using V = std::vector<std::string>;
    EXPECT_EQ(onBall->Sequence(), (V{"TriggerEnter", "TriggerStay", "TriggerExit"}));
    EXPECT_EQ(onVolume->Sequence(), (V{"TriggerEnter", "TriggerStay", "TriggerExit"}));
    for (ContactRecorder* r : {onBall, onVolume}) {
        int previous = 0;
        for (const auto& e : r->log) {
            EXPECT_FALSE(e.simulating) << e.what;
            EXPECT_GT(e.step, previous) << "one message of the pair per step";
            previous = e.step;
        }
        EXPECT_EQ(r->Count("TriggerEnter"), 1);
        EXPECT_EQ(r->Count("TriggerExit"), 1);
    }
    EXPECT_EQ(onBall->log.front().other, "Volume");
    EXPECT_EQ(onVolume->log.front().other, "Ball");

    // Stays come every step between the enter and the exit.
    const auto* enter = onBall->First("TriggerEnter");
    const auto* exit = onBall->First("TriggerExit");
    ASSERT_TRUE(enter && exit);
    EXPECT_EQ(onBall->Count("TriggerStay"), exit->step - enter->step - 1);
    // Delivered after the step's results were written back: the ball was then overlapping the
    // volume (sphere bottom below the top face at y = 1), and out of it at the exit.
    EXPECT_LT(enter->selfPosition.y - 0.25f, 1.0f);
    EXPECT_LT(exit->selfPosition.y + 0.25f, -1.0f + 0.2f);
    EXPECT_EQ(onBall->log.front().step, onVolume->log.front().step);
}

// Ways a collider can leave a volume without moving out of it.
enum class Leave { Destroy, DestroyImmediate, Deactivate, DisableCollider, RemoveBodyMakesStatic };

class LeavingVolume : public PhysicsTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeavingVolume, ProducesTheExitOnTheSurvivingSide) {
    auto* volume = Box("Volume", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball->GetComponent<engine::Rigidbody>()->isKinematic = true;
    auto* onVolume = Record(volume);
    auto* onBall = Record(ball);
    Steps(3);
    ASSERT_EQ(onVolume->Sequence(), (std::vector<std::string>{"TriggerEnter", "TriggerStay"}));
    int before = Physics::stepCount();

    switch (GetParam()) {
        case Leave::Destroy: engine::Object::Destroy(ball); break;  // gone at the end of the frame
        case Leave::DestroyImmediate: engine::Object::DestroyImmediate(ball); break;
        case Leave::Deactivate: ball->SetActive(false); break;
        case Leave::DisableCollider: ball->GetComponent<engine::SphereCollider>()->SetEnabled(false); break;
        case Leave::RemoveBodyMakesStatic:
            engine::Object::DestroyImmediate(ball->GetComponent<engine::Rigidbody>());
            break;
    }
    Steps(1);
    if (GetParam() == Leave::Destroy) Steps(1);  // the frame that destroys it ends first
    ASSERT_FALSE(onVolume->log.empty());
    EXPECT_EQ(onVolume->log.back().what, "TriggerExit");
    EXPECT_EQ(onVolume->log.back().other, "Ball");
    EXPECT_EQ(onVolume->Count("TriggerExit"), 1);
    // Delivered in the step that follows the removal.
    EXPECT_EQ(onVolume->log.back().step, before + (GetParam() == Leave::Destroy ? 2 : 1));
    // The ball's own object still gets it while it is active (a disabled collider, a body
    // removed); destroyed or inactive objects get nothing.
    if (GetParam() == Leave::DisableCollider || GetParam() == Leave::RemoveBodyMakesStatic) {
        EXPECT_EQ(onBall->log.back().what, "TriggerExit");
    }
    // Nothing more comes: a static ball inside a static volume does not report.
    size_t count = onVolume->log.size();
    Steps(5);
    EXPECT_EQ(onVolume->log.size(), count);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingVolume,
                         ::testing::Values(Leave::Destroy, Leave::DestroyImmediate, Leave::Deactivate,
                                           Leave::DisableCollider, Leave::RemoveBodyMakesStatic));

TEST_F(PhysicsTest, ReenablingInsideAVolumeEntersAgainAfterTheExit) {
    auto* volume = Box("Volume", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball->GetComponent<engine::Rigidbody>()->isKinematic = true;
    auto* onVolume = Record(volume);
    Steps(2);
    ball->SetActive(false);
    ball->SetActive(true);
    Steps(1);
    EXPECT_EQ(onVolume->Sequence(),
              (std::vector<std::string>{"TriggerEnter", "TriggerStay", "TriggerExit", "TriggerEnter"}));
}

TEST_F(PhysicsTest, BallBouncingOffFloorBeginsAndEndsACollision) {
    auto* floor = Floor();
    auto* ball = Ball("Ball", {0, 2, 0}, 0.5f);
    ball->GetComponent<engine::SphereCollider>()->material.bounciness = 0.9f;
    floor->GetComponent<engine::BoxCollider>()->material.bounciness = 0.9f;
    auto* onBall = Record(ball);
    auto* onFloor = Record(floor);

    float highestAfterBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        if (onBall->Count("CollisionExit") > 0 && !bounced) bounced = true;
        if (bounced) highestAfterBounce = std::max(highestAfterBounce, ball->transform()->position().y);
    }
    auto seq = onBall->Sequence();
    ASSERT_GE(seq.size(), 2u);
    EXPECT_EQ(seq[0], "CollisionEnter");
    EXPECT_EQ(onBall->Count("CollisionExit"),
              onBall->Count("CollisionEnter") - (seq.back() == "CollisionExit" ? 0 : 1));
    EXPECT_GE(onBall->Count("CollisionExit"), 1);
    EXPECT_GT(highestAfterBounce, 1.0f);  // it left the floor, not just touched it
    EXPECT_EQ(onFloor->Count("CollisionEnter"), onBall->Count("CollisionEnter"));

    const auto* enter = onBall->First("CollisionEnter");
    ASSERT_FALSE(enter->collision.contacts.empty());
    EXPECT_EQ(enter->other, "Floor");
    EXPECT_EQ(enter->collision.gameObject, floor);
    EXPECT_EQ(enter->collision.rigidbody, nullptr);
    // The contact normal points away from the floor, towards the ball.
    EXPECT_GT(enter->collision.contacts[0].normal.y, 0.99f);
    EXPECT_NEAR(enter->collision.contacts[0].point.y, 0.0f, 0.05f);
    // It hit at about sqrt(2 g h) = 5.4 m/s (the floor moves up at that speed, seen from the ball).
    EXPECT_NEAR(enter->collision.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.4f);
    EXPECT_GT(enter->collision.impulse.y, 0.0f);
    const auto* floorEnter = onFloor->First("CollisionEnter");
    EXPECT_LT(floorEnter->collision.contacts[0].normal.y, -0.99f);
    EXPECT_EQ(floorEnter->collision.rigidbody, ball->GetComponent<engine::Rigidbody>());
}

TEST_F(PhysicsTest, BallRestingOnFloorStays) {
    Floor();
    auto* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    auto* onBall = Record(ball);
    Steps(10);
    EXPECT_EQ(onBall->Sequence(), (std::vector<std::string>{"CollisionEnter", "CollisionStay"}));
    EXPECT_EQ(onBall->Count("CollisionStay"), 9);
}

TEST_F(PhysicsTest, TurningABodyColliderIntoATriggerSwitchesItsMessages) {
    Floor();
    auto* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    auto* onBall = Record(ball);
    Steps(3);
    ball->GetComponent<engine::SphereCollider>()->isTrigger = true;
    Steps(60);  // falls through the floor it no longer stands on
    using V = std::vector<std::string>;
    EXPECT_EQ(onBall->Sequence(),
              (V{"CollisionEnter", "CollisionStay", "CollisionExit", "TriggerEnter", "TriggerStay", "TriggerExit"}));
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

TEST_F(PhysicsTest, StaticCollidersNeverReportButKinematicBodiesDo) {
    auto* volume = Box("Volume", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto* onVolume = Record(volume);
    Box("StaticInside", {0, 0, 0}, {1, 1, 1});
    Box("StaticTrigger", {0.5f, 0, 0}, {1, 1, 1}, 0, true);
    Steps(3);
    EXPECT_TRUE(onVolume->log.empty());

    auto* kinematic = Ball("Kinematic", {1, 0, 0}, 0.5f);
    auto* rb = kinematic->GetComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    Steps(1);
    ASSERT_FALSE(onVolume->log.empty());
    EXPECT_EQ(onVolume->log[0].what, "TriggerEnter");
    EXPECT_EQ(onVolume->log[0].other, "Kinematic");
    // A kinematic body meets no static solid: no collision messages between them.
    auto* onKinematic = Record(kinematic);
    Steps(2);
    EXPECT_EQ(onKinematic->Count("CollisionEnter") + onKinematic->Count("CollisionStay"), 0);
}

TEST_F(PhysicsTest, MessagesReachTheBodyObjectOfAChildCollider) {
    auto* volume = Box("Volume", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 0, 0});
    auto* rb = body->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    auto* part = Box("Part", {0, 0.5f, 0}, {1, 1, 1});
    part->transform()->SetParent(body->transform());
    auto* onBody = Record(body);
    auto* onPart = Record(part);
    auto* onVolume = Record(volume);
    Steps(1);
    EXPECT_EQ(onBody->Count("TriggerEnter"), 1);
    EXPECT_EQ(onPart->Count("TriggerEnter"), 1);
    ASSERT_EQ(onVolume->Count("TriggerEnter"), 1);
    EXPECT_EQ(onVolume->log[0].other, "Part");
}

TEST_F(PhysicsTest, ReceiversMayDestroyWhatTheyAreTold) {
    Floor();
    auto* ball = Ball("Ball", {0, 1, 0}, 0.5f);
    auto* other = Ball("Other", {3, 1, 0}, 0.5f);
    auto* onBall = Record(ball);
    auto* onOther = Record(other);
    onBall->onEntry = [](ContactRecorder& self, const ContactRecorder::Entry& e) {
        if (e.what == "CollisionEnter") engine::Object::DestroyImmediate(self.gameObject());
    };
    onOther->onEntry = [](ContactRecorder&, const ContactRecorder::Entry& e) {
        if (e.what == "CollisionEnter") engine::Object::DestroyImmediate(engine::GameObject::Find("Floor"));
    };
    Steps(60);
    EXPECT_FALSE(engine::GameObject::Find("Ball"));
    EXPECT_FALSE(engine::GameObject::Find("Floor"));
    EXPECT_GE(onOther->Count("CollisionEnter"), 1);
    // With the floor gone, Other falls.
    EXPECT_LT(other->transform()->position().y, 0.0f);
}

TEST_F(PhysicsTest, CharacterControllerWalkingIntoVolumeTriggersIt) {
    Floor();
    auto* volume = Box("Volume", {3, 1, 0}, {2, 2, 2}, 0, true);
    auto* player = GameObject::Create("Player");
    player->transform()->SetPosition({0, 1.1f, 0});
    auto* cc = player->AddComponent<engine::CharacterController>();
    auto* onVolume = Record(volume);
    auto* onPlayer = Record(player);
    for (int i = 0; i < 120; ++i) {
        cc->Move(Vector3(0.05f, -0.05f, 0));
        Steps(1);
    }
    // It walked 6 m: through the volume (x 2..4) and out.
    EXPECT_GT(player->transform()->position().x, 5.5f);
    using V = std::vector<std::string>;
    EXPECT_EQ(onVolume->Sequence(), (V{"TriggerEnter", "TriggerStay", "TriggerExit"}));
    EXPECT_EQ(onVolume->First("TriggerEnter")->other, "Player");
    EXPECT_EQ(onPlayer->Count("TriggerEnter"), 1);
    EXPECT_EQ(onPlayer->Count("TriggerExit"), 1);
    // The controller's own contacts are hits, not collisions.
    EXPECT_EQ(onPlayer->Count("CollisionEnter"), 0);
    EXPECT_GT(onPlayer->Count("ControllerHit"), 0);
}

TEST_F(PhysicsTest, IgnoredLayersDoNotCollide) {
    Floor();
    auto* ghost = Ball("Ghost", {0, 1, 0}, 0.5f);
    ghost->layer = 8;
    auto* solid = Ball("Solid", {3, 1, 0}, 0.5f);
    Physics::IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    Steps(60);
    EXPECT_LT(ghost->transform()->position().y, -2.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);

    // Colliders can be made to ignore each other one by one.
    auto* a = Ball("A", {6, 1, 0}, 0.5f);
    Physics::IgnoreCollision(a->GetComponent<engine::Collider>(),
                             engine::GameObject::Find("Floor")->GetComponent<engine::Collider>());
    Steps(60);
    EXPECT_LT(a->transform()->position().y, -2.0f);
}

// Layers are matched in the broadphase: a layer change, a matrix change back and forth and a
// layer outside 0..31 (which collides with everything) all take effect on objects already in
// the world.
TEST_F(PhysicsTest, LayerChangesReachObjectsAlreadyInTheWorld) {
    Floor();
    auto* moved = Ball("Moved", {0, 1, 0}, 0.5f);
    auto* restored = Ball("Restored", {3, 1, 0}, 0.5f);
    auto* outside = Ball("Outside", {6, 1, 0}, 0.5f);
    restored->layer = 9;
    outside->layer = 40;
    Physics::IgnoreLayerCollision(0, 8);
    Physics::IgnoreLayerCollision(0, 9);
    Physics::IgnoreLayerCollision(0, 40);  // refused: not a layer
    Steps(1);
    moved->layer = 8;  // now ignores the floor
    Physics::IgnoreLayerCollision(0, 9, false);  // collides again
    Steps(60);
    EXPECT_LT(moved->transform()->position().y, -2.0f);
    EXPECT_NEAR(restored->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(outside->transform()->position().y, 0.5f, 0.05f);

    // A floor on a layer that collides with nothing still holds up a layer outside the range.
    Box("Island", {40, -0.5f, 40}, {4, 1, 4}, 10);
    for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(10, l);
    auto* far = Ball("Far", {40, 1, 40}, 0.5f);
    far->layer = 41;
    auto* near = Ball("Near", {41.5f, 1, 40}, 0.5f);
    Steps(60);
    EXPECT_NEAR(far->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(near->transform()->position().y, -2.0f);
}

}  // namespace
}  // namespace physics_tests
