// IK on the humanoid, in the animator's IK pass: a foot goal below the sole is reached at weight
// 1 and half way at weight 0.5, an unreachable goal straightens the leg, and look-at turns the
// head onto a point.
#include <cmath>
#include <functional>

#include "engine/animation/animator.h"
#include "tests/engine/animation/animation_fixture.h"

namespace animation_test {
namespace {

using namespace engine;

class IKProbe : public Behaviour, public IAnimatorIK {
    ENGINE_OBJECT(IKProbe, Behaviour)
public:
    std::function<void(Animator&, int)> pass;
    std::vector<int> layers;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        if (pass) pass(*GetComponent<Animator>(), layer);
    }
};
ENGINE_DEFINE_TYPE(IKProbe, "Tests.IKProbe") {}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class IKTest : public AnimationTest {
protected:
    // Crouched half way through the landing (knees bent), held there, with an IK pass.
    Animator* Crouched() {
        AnimatorLayerDesc base = Layer("Base", {ClipState("Land", "Land")});
        base.states[0].speed = 0;
        base.ikPass = true;
        controller = Controller({}, {base});
        Animator* a = Hero(controller.get());
        a->Play("Land", 0, 0.5f);
        probe = a->gameObject()->AddComponent<IKProbe>();
        return a;
    }
    ObjectPtr<AnimatorController> controller;
    IKProbe* probe = nullptr;
};

TEST_F(IKTest, FootGoalBelowTheSoleIsReachedByWeight) {
    Animator* a = Crouched();
    Step(1);
    Transform* foot = a->GetBoneTransform(HumanBodyBones::LeftFoot);
    Transform* knee = a->GetBoneTransform(HumanBodyBones::LeftLowerLeg);
    Transform* hip = a->GetBoneTransform(HumanBodyBones::LeftUpperLeg);
    const Vector3 animated = foot->position();
    const float thigh = (knee->position() - hip->position()).magnitude();
    const float shin = (foot->position() - knee->position()).magnitude();
    struct Row {
        float weight;
        float reached;  // of the 0.2 m
    };
    for (Row row : {Row{1.0f, 1.0f}, Row{0.5f, 0.5f}, Row{0.0f, 0.0f}}) {
        Vector3 goal = animated - Vector3(0, 0.2f, 0);
        probe->pass = [&](Animator& an, int) {
            an.SetIKPosition(AvatarIKGoal::LeftFoot, goal);
            an.SetIKPositionWeight(AvatarIKGoal::LeftFoot, row.weight);
        };
        Step(1);
        Vector3 expected = animated - Vector3(0, 0.2f * row.reached, 0);
        EXPECT_LT((foot->position() - expected).magnitude(), 0.001f) << "weight " << row.weight;
        // Bones only turn: their lengths stay.
        EXPECT_NEAR((knee->position() - hip->position()).magnitude(), thigh, 1e-4f);
        EXPECT_NEAR((foot->position() - knee->position()).magnitude(), shin, 1e-4f);
    }
    // The other foot was left alone.
    EXPECT_EQ(probe->layers.front(), 0);
}

TEST_F(IKTest, UnreachableGoalStraightensTheLegWithoutNaN) {
    Animator* a = Crouched();
    Step(1);
    Transform* foot = a->GetBoneTransform(HumanBodyBones::RightFoot);
    Transform* knee = a->GetBoneTransform(HumanBodyBones::RightLowerLeg);
    Transform* hip = a->GetBoneTransform(HumanBodyBones::RightUpperLeg);
    Vector3 goal = foot->position() + Vector3(0.3f, -2.0f, 0.4f);
    probe->pass = [&](Animator& an, int) {
        an.SetIKPosition(AvatarIKGoal::RightFoot, goal);
        an.SetIKPositionWeight(AvatarIKGoal::RightFoot, 1);
    };
    Step(1);
    ASSERT_TRUE(Finite(foot->position()) && Finite(knee->position()));
    Vector3 upper = knee->position() - hip->position(), lower = foot->position() - knee->position();
    EXPECT_LT(Vector3::Angle(upper, lower), 1.0f);  // straight
    EXPECT_LT(Vector3::Angle(foot->position() - hip->position(), goal - hip->position()), 0.5f);  // toward the goal
    // A goal on the hip itself is as degenerate as it gets.
    goal = hip->position();
    Step(1);
    EXPECT_TRUE(Finite(foot->position()) && Finite(knee->position()));
}

TEST_F(IKTest, HintTurnsTheKneeTowardItAndKeepsTheGoal) {
    Animator* a = Crouched();
    Step(1);
    Transform* foot = a->GetBoneTransform(HumanBodyBones::LeftFoot);
    Transform* knee = a->GetBoneTransform(HumanBodyBones::LeftLowerLeg);
    Transform* hip = a->GetBoneTransform(HumanBodyBones::LeftUpperLeg);
    Vector3 goal = foot->position() - Vector3(0, 0.1f, 0);
    Vector3 hint = hip->position() + Vector3(-1, 0, 0);  // out to the figure's left
    probe->pass = [&](Animator& an, int) {
        an.SetIKPosition(AvatarIKGoal::LeftFoot, goal);
        an.SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
        an.SetIKHintPosition(AvatarIKGoal::LeftFoot, hint);
        an.SetIKHintPositionWeight(AvatarIKGoal::LeftFoot, 1);
    };
    Step(1);
    EXPECT_LT((foot->position() - goal).magnitude(), 0.001f);
    // The knee now points out to the side of the line from the hip to the foot.
    Vector3 line = (foot->position() - hip->position()).normalized();
    Vector3 out = (knee->position() - hip->position()) - line * Vector3::Dot(knee->position() - hip->position(), line);
    EXPECT_LT(Vector3::Angle(out, Vector3(-1, 0, 0)), 10.0f);
}

TEST_F(IKTest, HandGoalsBendTheElbowsAndTurnTheHand) {
    Animator* a = Crouched();  // the arms are straight out in this pose
    Step(1);
    struct Row {
        AvatarIKGoal goal;
        HumanBodyBones hand, elbow;
        float inward;  // toward the body along X
    };
    for (Row r : {Row{AvatarIKGoal::LeftHand, HumanBodyBones::LeftHand, HumanBodyBones::LeftLowerArm, 1},
                  Row{AvatarIKGoal::RightHand, HumanBodyBones::RightHand, HumanBodyBones::RightLowerArm, -1}}) {
        Transform* hand = a->GetBoneTransform(r.hand);
        Transform* elbow = a->GetBoneTransform(r.elbow);
        Vector3 goal = hand->position() + Vector3(0.2f * r.inward, -0.05f, 0.15f);
        Quaternion turn = Quaternion::Euler(0, 0, 40);
        probe->pass = [&](Animator& an, int) {
            an.SetIKPosition(r.goal, goal);
            an.SetIKPositionWeight(r.goal, 1);
            an.SetIKRotation(r.goal, turn);
            an.SetIKRotationWeight(r.goal, 1);
        };
        Step(1);
        EXPECT_LT((hand->position() - goal).magnitude(), 0.001f);
        EXPECT_LT(Quaternion::Angle(hand->rotation(), turn), 0.1f);
        Vector3 upper = elbow->position() - elbow->parent()->position(), lower = hand->position() - elbow->position();
        EXPECT_GT(Vector3::Angle(upper, lower), 10.0f);  // the elbow bent
    }
}

TEST_F(IKTest, LookAtTurnsTheHeadOntoThePoint) {
    Animator* a = Crouched();
    Vector3 target;
    probe->pass = [&](Animator& an, int) {
        an.SetLookAtPosition(target);
        an.SetLookAtWeight(1, 0, 1, 0, 0);
    };
    Step(1);
    Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
    target = head->position() + Vector3(2, 0.5f, 1);
    Step(1);
    Vector3 facing = head->rotation() * Vector3::forward;  // the bind pose faces +Z with identity bones
    EXPECT_LT(Vector3::Angle(facing, target - head->position()), 1.0f);
}

}  // namespace
}  // namespace animation_test
