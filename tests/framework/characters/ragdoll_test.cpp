// The ragdoll: masses and joint limits from the bone table, colliders fitted to a known
// skeleton, the switch carrying the run's velocity, recovery facing and ground placement, and
// the requests a recovery ignores.
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "engine/core/math/quaternion.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "framework/characters/character_ragdoll.h"
#include "tests/framework/characters/humanoid_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Orvane::Characters::Character;
using Orvane::Characters::CharacterRagdoll;
using Bone = CharacterRagdoll::Bone;
using RagState = CharacterRagdoll::State;

// Tests of geometry and joints build a CharacterRagdoll directly on the hand-placed skeleton
// below, whose distances are round numbers. The other tests let a character from Make own its
// ragdoll and drive it through SetRagdoll, advancing frames with Step.
class RagdollTest : public characters_test::HumanoidTest {
protected:
    // The parent is set first and the world position second, so `world` holds whatever the
    // parent's place. The other way round, SetParent with false would read the value as local: the
    // left lower leg would land at (-0.2, 1.4, 0) instead of (-0.1, 0.5, 0). A null parent makes a
    // root.
    static Transform* Joint(const char* name, Transform* parent, Vector3 world) {
        auto* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(world);
        return go->transform();
    }
    // A straight T-pose skeleton with known positions (identity rotations, unit scale).
    std::array<Transform*, CharacterRagdoll::BONE_COUNT> Skeleton(Transform*& model) {
        model = Joint("Model", nullptr, {0, 0, 0});
        Transform* hips = Joint("Hips", model, {0, 1, 0});
        Transform* lul = Joint("LeftUpperLeg", hips, {-0.1f, 0.9f, 0});
        Transform* lll = Joint("LeftLowerLeg", lul, {-0.1f, 0.5f, 0});
        // Feet and hands are not in the returned array. They stay in the hierarchy because the
        // length of the shin capsule is measured out to the foot.
        Joint("LeftFoot", lll, {-0.1f, 0.05f, 0});
        Transform* rul = Joint("RightUpperLeg", hips, {0.1f, 0.9f, 0});
        Transform* rll = Joint("RightLowerLeg", rul, {0.1f, 0.5f, 0});
        Joint("RightFoot", rll, {0.1f, 0.05f, 0});
        Transform* spine = Joint("Spine", hips, {0, 1.2f, 0});
        Transform* head = Joint("Head", spine, {0, 1.6f, 0});
        Transform* lua = Joint("LeftUpperArm", spine, {-0.2f, 1.45f, 0});
        Transform* lla = Joint("LeftLowerArm", lua, {-0.5f, 1.45f, 0});
        Joint("LeftHand", lla, {-0.75f, 1.45f, 0});
        Transform* rua = Joint("RightUpperArm", spine, {0.2f, 1.45f, 0});
        Transform* rla = Joint("RightLowerArm", rua, {0.5f, 1.45f, 0});
        Joint("RightHand", rla, {0.75f, 1.45f, 0});
        // The order is that of the bone slots, not of creation: the head is created before the
        // arms but goes last.
        return {hips, lul, lll, rul, rll, spine, lua, lla, rua, rla, head};
    }
    // Compares the length of the difference, not each component, so `eps` bounds the total error.
    // A mismatch does not end the test.
    static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
        EXPECT_LT(Vector3::Distance(a, b), eps) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y
                                                << "," << b.z;
    }
};

TEST_F(RagdollTest, MassesFollowTheDensityTableAndSumToTheRagdollMass) {
    Floor();
    Character* c = Make({0, 0.08f, 0}, "Npc", true, true,
                        [](Orvane::Characters::CharacterAnimator& a) { a.ragdollMass = 60; });
    ASSERT_TRUE(c->InitializeRagdoll());
    CharacterRagdoll& r = *c->ragdoll;
    float total = 0;
    for (auto& b : r.bones) total += b.rigidbody->mass;
    EXPECT_NEAR(total, 60, 1e-3f);
    // These check the shares, which the sum alone cannot: of 60, the root takes a tenth (6), the
    // spine a fifth (12), each elbow 7.5 percent (4.5) and the knee a twentieth (3).
    EXPECT_NEAR(r.bone(Bone::Root).rigidbody->mass, 6, 1e-4f);
    EXPECT_NEAR(r.bone(Bone::Spine).rigidbody->mass, 12, 1e-4f);
    EXPECT_NEAR(r.bone(Bone::L_Elbow).rigidbody->mass, 4.5f, 1e-4f);
    EXPECT_NEAR(r.bone(Bone::R_Elbow).rigidbody->mass, 4.5f, 1e-4f);
    EXPECT_NEAR(r.bone(Bone::L_Knee).rigidbody->mass, 3, 1e-4f);
    for (auto& b : r.bones) {
        // A ragdoll that is built but not switched on must not disturb the walking character, so
        // its bodies are kinematic and its colliders are off.
        EXPECT_TRUE(b.rigidbody->isKinematic) << b.name;
        EXPECT_FALSE(b.collider->enabled()) << b.name;
        EXPECT_EQ(b.anchor->gameObject()->layer, 2) << b.name;  // "Ignore Raycast"
    }
    EXPECT_FALSE(c->IsRagdoll());
}

TEST_F(RagdollTest, JointsHoldTheTwistAndSwingLimitsOfTheTable) {
    Transform* model = nullptr;
    auto bones = Skeleton(model);
    Character* c = Make({5, 0, 0}, "Holder", false);
    // With a null animator the constructor has no bones to find and leaves the ragdoll
    // uninitialized. That lets Build be called with the known skeleton instead.
    CharacterRagdoll r(c, nullptr, 80);
    EXPECT_FALSE(r.isInitialized);  // no humanoid animator
    ASSERT_TRUE(r.Build(model, bones));
    struct Row {
        Bone bone, parent;
        float low, high, swing;
        Vector3 twist, swingAxis;
    };
    // The skeleton has identity rotations, so each bone's local axes coincide with these world
    // axes and the expected joint axes can be written directly.
    const Vector3 R{1, 0, 0}, U{0, 1, 0}, F{0, 0, 1};
    // Limits are in degrees. Knees and elbows have a swing of 0 and a twist range that ends at 0,
    // so they bend one way only, like a hinge. The arms lie along x in the T-pose, so they twist
    // about up or forward where the legs twist about right.
    const Row rows[] = {
        {Bone::L_Hip, Bone::Root, -20, 70, 30, R, F},      {Bone::R_Hip, Bone::Root, -20, 70, 30, R, F},
        {Bone::L_Knee, Bone::L_Hip, -80, 0, 0, R, F},      {Bone::R_Knee, Bone::R_Hip, -80, 0, 0, R, F},
        {Bone::Spine, Bone::Root, -20, 20, 10, R, F},      {Bone::Head, Bone::Spine, -40, 25, 25, R, F},
        {Bone::L_Arm, Bone::Spine, -70, 10, 50, U, F},     {Bone::R_Arm, Bone::Spine, -70, 10, 50, U, F},
        {Bone::L_Elbow, Bone::L_Arm, -90, 0, 0, F, U},     {Bone::R_Elbow, Bone::R_Arm, -90, 0, 0, F, U},
    };
    using M = engine::ConfigurableJointMotion;
    for (const Row& row : rows) {
        const auto& b = r.bone(row.bone);
        SCOPED_TRACE(b.name);
        engine::ConfigurableJoint* j = b.joint.Get();
        ASSERT_NE(j, nullptr);
        // Each joint ties a bone to its parent's body, so following the rows upward ends at the
        // root.
        EXPECT_EQ(j->connectedBody.Get(), r.bone(row.parent).rigidbody.Get());
        EXPECT_EQ(j->xMotion, M::Locked);
        EXPECT_EQ(j->angularXMotion, M::Limited);
        EXPECT_FLOAT_EQ(j->lowAngularXLimit.limit, row.low);
        EXPECT_FLOAT_EQ(j->highAngularXLimit.limit, row.high);
        // A swing of 0 must lock the axis rather than limit it to zero: the hip's 30 gives
        // Limited, the knee's 0 gives Locked.
        EXPECT_EQ(j->angularYMotion, row.swing > 0 ? M::Limited : M::Locked);
        EXPECT_FLOAT_EQ(j->angularYLimit.limit, row.swing);
        EXPECT_EQ(j->angularZMotion, M::Locked);
        EXPECT_EQ(j->axis, row.twist);
        EXPECT_EQ(j->secondaryAxis, row.swingAxis);
    }
    // The root is the top of the joint tree and hangs from nothing, so it has no joint.
    EXPECT_EQ(r.root().joint.Get(), nullptr);
    EXPECT_EQ(r.root().children.size(), 3u);  // both hips and the spine
    // Eleven bones plus two feet and two hands make 15; the model's own transform is not counted.
    EXPECT_EQ(r.chunks.size(), 15u);  // every transform under the model
}

TEST_F(RagdollTest, CollidersAreFittedToTheSkeleton) {
    Transform* model = nullptr;
    auto bones = Skeleton(model);
    Character* c = Make({5, 0, 0}, "Holder", false);
    CharacterRagdoll r(c, nullptr, 80);
    ASSERT_TRUE(r.Build(model, bones));
    // `direction` is the capsule's long axis, 0 for x and 1 for y, and `centre` is in the bone's
    // local space.
    struct Capsule {
        Bone bone;
        int direction;
        float height, radius;
        Vector3 centre;
    };
    // Thigh to knee; shin continued past the knee and out to the foot; arm to elbow; forearm
    // continued past the elbow (the hand is nearer).
    for (const Capsule& k : {Capsule{Bone::L_Hip, 1, 0.4f, 0.12f, {0, -0.2f, 0}},
                             Capsule{Bone::L_Knee, 1, 0.45f, 0.1125f, {0, -0.225f, 0}},
                             Capsule{Bone::L_Arm, 0, 0.3f, 0.075f, {-0.15f, 0, 0}},
                             Capsule{Bone::L_Elbow, 0, 0.3f, 0.075f, {-0.15f, 0, 0}},
                             Capsule{Bone::R_Arm, 0, 0.3f, 0.075f, {0.15f, 0, 0}},
                             Capsule{Bone::R_Elbow, 0, 0.3f, 0.06f, {0.15f, 0, 0}}}) {
        SCOPED_TRACE(r.bone(k.bone).name);
        auto* cap = dynamic_cast<engine::CapsuleCollider*>(r.bone(k.bone).collider.Get());
        ASSERT_NE(cap, nullptr);
        EXPECT_EQ(cap->direction, k.direction);
        EXPECT_NEAR(cap->height, k.height, 1e-4f);
        // The radius scales with the height: the thigh's 0.12 is 0.3 of 0.4, and the shin's 0.1125
        // is a quarter of 0.45.
        EXPECT_NEAR(cap->radius, k.radius, 1e-4f);
        // The centre lies half the height along the limb, so the capsule starts at the joint: the
        // thigh's 0.4 gives -0.2 in y, the right arm's 0.3 gives +0.15 in x.
        ExpectNear(cap->center, k.centre);
    }
    // The limb roots span x -0.2..0.2 and y -0.1..0.45 from the hips, no depth: the depth is
    // raised to half of 0.55, then the box is cut at the spine (0.2 above the hips).
    auto* hipsBox = dynamic_cast<engine::BoxCollider*>(r.root().collider.Get());
    auto* spineBox = dynamic_cast<engine::BoxCollider*>(r.bone(Bone::Spine).collider.Get());
    ASSERT_TRUE(hipsBox && spineBox);
    // Below the cut the hips keep y -0.1 to 0.2, which is 0.3 tall and centred at 0.05.
    ExpectNear(hipsBox->size, {0.4f, 0.3f, 0.275f});
    ExpectNear(hipsBox->center, {0, 0.05f, 0});
    // The spine gets the rest, 0.2 to 0.45 above the hips, which is 0.25 tall. Its centre is
    // measured from the spine joint, hence 0.125 and not 0.325.
    ExpectNear(spineBox->size, {0.4f, 0.25f, 0.275f});
    ExpectNear(spineBox->center, {0, 0.125f, 0});
    auto* head = dynamic_cast<engine::SphereCollider*>(r.bone(Bone::Head).collider.Get());
    ASSERT_NE(head, nullptr);
    EXPECT_NEAR(head->radius, 0.1f, 1e-5f);  // a quarter of the 0.4 between the upper arms
    // The offset equals the radius, so the sphere rests on the head joint and spans 0 to 0.2 above
    // it.
    ExpectNear(head->center, {0, 0.1f, 0});  // away from the hips
}

TEST_F(RagdollTest, SwitchingOnWhileRunningCarriesTheVelocityIntoEveryBone) {
    Floor();
    Character* c = Make();
    Step(5);
    c->characterLocomotion.SetDirectionalDirection(Vector3::forward);
    Step(40);
    const Vector3 run = c->GetComponent<engine::CharacterController>()->velocity();
    // Without a real run the velocity checks below would prove nothing, so a slow start ends the
    // test here.
    ASSERT_GT(run.z, 3.5f);
    // The second argument asks the character to stand up by itself once it lies still; with false
    // it stays down until told to recover.
    c->SetRagdoll(true, false);
    ASSERT_TRUE(c->IsRagdoll());
    // Locomotion is taken over within the call, before any frame runs: the character is busy, its
    // controller is off and a dash is refused.
    EXPECT_TRUE(c->characterLocomotion.isBusy);
    EXPECT_FALSE(c->GetComponent<engine::CharacterController>()->enabled());
    EXPECT_FALSE(c->Dash(Vector3::forward, 5, 0, 10));
    Step();
    for (auto& b : c->ragdoll->bones) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(b.rigidbody->isKinematic);
        EXPECT_TRUE(b.collider->enabled());
        // The factor leaves room for what the first physics step changes: at a run of 4 each bone
        // must still move faster than 2.8.
        EXPECT_GT(b.rigidbody->velocity().z, run.z * 0.7f);
    }
    // The model was let go of and the character trails the hips.
    engine::Transform* model = c->ragdoll->animator->transform();
    // The model has to be detached because the character now moves after the hips; as a child it
    // would be carried along by that movement.
    EXPECT_FALSE(model->IsChildOf(c->transform()));
    EXPECT_NE(c->GetHeadTracker(), nullptr);  // the let-go model keeps its tracker
    Step(50);
    const Vector3 hips = c->ragdoll->root().anchor->position();
    // Scaling by (1, 0, 1) drops the height, so only the horizontal gap between character and hips
    // counts.
    EXPECT_LT(Vector3::Distance(Vector3::Scale(c->transform()->position(), {1, 0, 1}), Vector3::Scale(hips, {1, 0, 1})),
              0.3f);
}

TEST_F(RagdollTest, RecoveryPicksTheClipAndFacingFromHowTheBodyLies) {
    struct Case {
        const char* name;
        float pitch;
        const char* clip;
        bool characterAnimator;  // the clip as its gesture; else a state of the model's controller
    };
    float x = 0;
    for (const Case& k : {Case{"face down", 90, "StandUpFaceDown", false}, Case{"face up", -90, "StandUpFaceUp", false},
                          Case{"face down, animated", 90, "StandUpFaceDown", true},
                          Case{"face up, animated", -90, "StandUpFaceUp", true}}) {
        SCOPED_TRACE(k.name);
        // Characters and floors of earlier cases are not destroyed, so each case gets a place of
        // its own 50 units further on.
        x += 50;
        Floor(0, {x, 0, 0});
        Character* c = Make({x, 0.08f, 0}, "Npc", true, k.characterAnimator, [](Orvane::Characters::CharacterAnimator& a) {
            a.standFaceDown = "models/humanoid.model.json#StandUpFaceDown";
            a.standFaceUp = "models/humanoid.model.json#StandUpFaceUp";
        });
        Step(3);
        c->SetRagdoll(true, false);
        // Lay the released model down by hand before any physics step moves it.
        Transform* model = c->ragdoll->animator->transform();
        model->SetPosition(c->transform()->position() + Vector3(0, 0.3f, 0));
        model->SetRotation(Quaternion::Euler(k.pitch, 0, 0));
        Transform* hips = c->ragdoll->root().anchor.Get();
        // A pitch of 90 turns forward to down. This confirms that the model's hips agree, so that
        // the case really lies the way its name says.
        ASSERT_EQ(hips->forward().y < 0, k.pitch > 0);
        // Read while the body still lies there, because the recovery turns the character and takes
        // the model back.
        const Vector3 direction = c->ragdoll->GetRagdollDirection();
        // Recovery starts inside the call: the state and the parenting are checked before the next
        // frame.
        c->SetRagdoll(false, false);
        EXPECT_EQ(c->ragdoll->GetState(), RagState::Recover);
        EXPECT_TRUE(model->IsChildOf(c->transform()));
        // Face down ends facing from the feet toward the head, face up from the head to the feet.
        const Vector3 want = (k.pitch > 0 ? direction : -direction).normalized();
        Step();
        // The stand-up clip plays in one of two ways, so it is looked for either as the newest
        // gesture or as the current state of the model's controller.
        if (k.characterAnimator) {
            auto& gestures = c->GetCharacterAnimator()->characterAnimation->gestures;
            ASSERT_FALSE(gestures.empty());
            EXPECT_EQ(gestures.back()->animationClip->name, k.clip);
        } else {
            EXPECT_TRUE(c->ragdoll->animator->GetCurrentAnimatorStateInfo(0).IsName(k.clip));
        }
        EXPECT_LT(Vector3::Angle(c->transform()->forward(), want), 1);
        // Both poses end facing +z. Pitched by 90, the body points from feet to head along +z;
        // pitched by -90 it points along -z, and the face-up rule negates that.
        EXPECT_GT(want.z, 0.9f);
        int landings = 0;
        c->onLand().AddListener([&](float) { ++landings; });
        Step(40);
        EXPECT_EQ(c->ragdoll->GetState(), RagState::Normal);
        EXPECT_FALSE(c->characterLocomotion.isBusy);
        // The extra frames run after control has returned, so a landing reported late would be
        // counted too.
        Step(10);
        EXPECT_EQ(landings, 0);  // standing up is not a fall
    }
}

TEST_F(RagdollTest, GroundPlacementTakesTheNearestHitThatIsNotTheCharacters) {
    // Two floors lie below the body, at 0 and at -1, so taking any hit other than the nearest
    // would show in the final height.
    Floor(0);
    Floor(-1, {0, 0, 0});
    Character* c = Make({0, 0.08f, 0});
    // A collider of the character's own below its hips must not count as ground.
    auto* pack = GameObject::Create("Pack");
    pack->transform()->SetParent(c->transform(), false);
    pack->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.05f, 0.5f};
    Step(3);
    c->SetRagdoll(true, false);
    Transform* model = c->ragdoll->animator->transform();
    model->SetPosition({0, 0.4f, 0});
    model->SetRotation(Quaternion::Euler(-90, 0, 0));
    // The character stands over its pack, which lies between the hips and the floor.
    c->transform()->SetPosition({0, 1.5f, 0});
    const Vector3 hips = c->ragdoll->root().anchor->position();
    // Guarantees room for the pack halfway down: with the hips at 0.25 its 0.05 thickness spans
    // 0.1 to 0.15, clear of both hips and floor.
    ASSERT_GT(hips.y, 0.25f);
    // Placed last, because the pack is a child of the character and would have moved along with
    // it.
    pack->transform()->SetPosition({hips.x, hips.y * 0.5f, hips.z});
    c->SetRagdoll(false, false);
    const float skin = c->GetComponent<engine::CharacterController>()->skinWidth;
    // The feet end one skin width above the floor at 0. The lower floor would give a height near
    // -1, the pack one near half the hips' height.
    EXPECT_NEAR(c->transform()->position().y, skin, 1e-4f);

    // Recovering, every request is ignored; then the character stands again.
    const float changed = c->ragdoll->changeTime;
    // Time must move on before the requests, otherwise a restarted recovery would record the same
    // changeTime and go unnoticed.
    Step();
    c->SetRagdoll(true, false);
    c->SetRagdoll(false, false);
    EXPECT_EQ(c->ragdoll->GetState(), RagState::Recover);
    EXPECT_FLOAT_EQ(c->ragdoll->changeTime, changed);
    Step(40);
    EXPECT_EQ(c->ragdoll->GetState(), RagState::Normal);
}

TEST_F(RagdollTest, WithoutGroundBelowTheCharacterStaysWhereItTrailed) {
    // Ground this far down counts as none for the placement.
    Floor(-20);
    Character* c = Make({0, 0.08f, 0});
    Step(3);
    c->SetRagdoll(true, false);
    Step(5);
    // Taken right before the request with no frame in between, so any difference comes from the
    // recovery and not from falling.
    const Vector3 at = c->transform()->position();
    c->SetRagdoll(false, false);
    ExpectNear(c->transform()->position(), at);
}

TEST_F(RagdollTest, ACharacterDestroyedAsARagdollTakesItsModel) {
    Floor();
    Character* c = Make();
    Step(3);
    c->SetRagdoll(true, false);
    // A Ref reads as null once its object is destroyed, which a raw pointer could not show.
    engine::Ref<GameObject> model = c->ragdoll->animator->gameObject();
    Step(5);
    // The model is no longer a child at this point, so destroying the character's hierarchy alone
    // would leave it behind.
    engine::Object::Destroy(c->gameObject());
    Step();
    EXPECT_EQ(model.Get(), nullptr);
}

TEST_F(RagdollTest, AModelDestroyedDuringTheRagdollLeavesAStandingCharacter) {
    Floor();
    Character* c = Make();
    Step(3);
    c->SetRagdoll(true, true);
    Step(5);
    engine::Object::Destroy(c->ragdoll->animator->gameObject());
    // The loss of the model is noticed while frames run, and it must hand control back as a
    // finished recovery would: not busy, controller enabled.
    Step(3);
    EXPECT_FALSE(c->IsRagdoll());
    EXPECT_FALSE(c->characterLocomotion.isBusy);
    EXPECT_TRUE(c->GetComponent<engine::CharacterController>()->enabled());
    c->SetRagdoll(false, false);  // nothing left to recover
    // With no model there are no bones to build from, so the request is dropped and the character
    // keeps standing.
    c->SetRagdoll(true, false);
    EXPECT_FALSE(c->IsRagdoll());
    // A new model gets a ragdoll of its own on the next request.
    Model(c->gameObject(), "NewModel");
    Step(2);
    c->SetRagdoll(true, false);
    EXPECT_TRUE(c->IsRagdoll());
    // The name shows that the ragdoll was built anew and does not still refer to the destroyed
    // model.
    EXPECT_EQ(c->ragdoll->animator->gameObject()->name, "NewModel");
}

TEST_F(RagdollTest, AutoStandUpOnceTheBodyIsStill) {
    Floor();
    Character* c = Make();
    Step(3);
    c->SetRagdoll(true, true);
    // Negative means not yet stood up. It ends the loop at the first recovering frame and lets the
    // assertion tell a time-out from a result.
    float stoodAt = -1;
    for (int i = 0; i < 400 && stoodAt < 0; ++i) {
        Step();
        // Recover lasts only a while before Normal follows, so it has to be caught frame by frame;
        // changeTime then holds the moment it began.
        if (c->ragdoll->GetState() == RagState::Recover) stoodAt = c->ragdoll->changeTime;
    }
    ASSERT_GT(stoodAt, 0) << "never stood up";
    // It stands only after half a second of stillness.
    EXPECT_GT(stoodAt - 0.06f, 0.5f);
    EXPECT_LT(c->ragdoll->root().rigidbody->velocity().magnitude(), 0.2f);
    Step(40);
    EXPECT_EQ(c->ragdoll->GetState(), RagState::Normal);
    EXPECT_TRUE(c->GetComponent<engine::CharacterController>()->enabled());
}

TEST_F(RagdollTest, AnAnimatorThatAsksForARagdollGetsOneAtCreationAndOnEveryNewModel) {
    Floor();
    Character* c = Make({0, 0.08f, 0}, "Npc", true, true,
                        [](Orvane::Characters::CharacterAnimator& a) { a.autoInitializeRagdoll = true; });
    ASSERT_NE(c->ragdoll, nullptr);  // before any frame or request
    EXPECT_TRUE(c->ragdoll->isInitialized);
    engine::Animator* first = c->ragdoll->animator.Get();
    EXPECT_EQ(first, c->GetCharacterAnimator()->animator.Get());
    Step(3);

    c->GetCharacterAnimator()->ChangeModel(Model(nullptr, "Other")->gameObject());
    // Rebuilt at once on the new model's bones, not on the next request.
    ASSERT_NE(c->ragdoll, nullptr);
    EXPECT_TRUE(c->ragdoll->isInitialized);
    // Fetched again because changing the model replaces the animator; `first` is kept only for
    // comparison.
    engine::Animator* now = c->GetCharacterAnimator()->animator.Get();
    EXPECT_NE(now, first);
    EXPECT_EQ(c->ragdoll->animator.Get(), now);
    // A ragdoll still bound to the old skeleton could pass the checks above, so every bone must
    // lie under the new animator.
    for (auto& b : c->ragdoll->bones) EXPECT_TRUE(b.anchor->IsChildOf(now->transform())) << b.name;
    Step(3);
    c->SetRagdoll(true, false);
    EXPECT_TRUE(c->IsRagdoll());
    Step(10);
    // Bodies that have left the kinematic state show that the rebuilt ragdoll can really be
    // switched on.
    for (auto& b : c->ragdoll->bones) EXPECT_FALSE(b.rigidbody->isKinematic) << b.name;

    // Without the setting the creation builds nothing.
    Character* plain = Make({5, 0.08f, 0}, "Plain", true, true);
    EXPECT_EQ(plain->ragdoll, nullptr);
}

}  // namespace
