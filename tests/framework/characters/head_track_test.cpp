// Head tracking on the generated humanoid: the weight and look-ahead when idle, the smart-aim
// cone, looking another character in the eyes, smooth target switches, the IK-pass events, and
// the models that get no tracking.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/quaternion.h"
#include "framework/characters/character_head_track.h"
#include "tests/framework/characters/humanoid_fixture.h"

namespace {

using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;
using Orvane::Characters::Character;
using Orvane::Characters::CharacterHeadTrack;
using TrackState = CharacterHeadTrack::TrackInfo::TrackState;

class HeadTrackTest : public characters_test::HumanoidTest {
protected:
    static engine::Transform* Head(Character* c) {
        return CharacterHeadTrack::FindHumanoidAnimator(c->gameObject())->GetBoneTransform(HumanBodyBones::Head);
    }
};

TEST_F(HeadTrackTest, WithoutTargetTheWeightRisesToTheMaximumAndTheHeadLooksAhead) {
    Floor();
    Character* c = Make();
    c->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    CharacterHeadTrack* track = c->GetHeadTracker();
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->isActive());
    EXPECT_EQ(c->GetHeadTracker(), track);  // found again, not made twice
    // Critically damped toward 0.8 with smoothing time 0.15 s: 0.8 (1 - (1 + 2t/T) e^(-2t/T)).
    std::vector<float> weights;
    for (int i = 0; i < 50; ++i) {
        Step();
        weights.push_back(track->trackInfo->currentWeight);
    }
    for (size_t i = 1; i < weights.size(); ++i) EXPECT_GE(weights[i], weights[i - 1]);
    const auto expected = [](float t) { return 0.8f * (1 - (1 + 2 * t / 0.15f) * std::exp(-2 * t / 0.15f)); };
    EXPECT_NEAR(weights[7], expected(0.16f), 0.04f);  // the first pass runs with a whole frame
    EXPECT_NEAR(weights.back(), 0.8f, 1e-3f);
    EXPECT_EQ(track->trackInfo->currentTrackState, TrackState::NOT_TRACKING);
    const Vector3 head = Head(c)->position();
    EXPECT_LT(Vector3::Distance(track->trackInfo->currentPosition, head + Vector3(10, 0, 0)), 0.05f);
}

TEST_F(HeadTrackTest, SmartAimIsFollowedInsideTheFieldOfViewOnly) {
    Floor();
    Character* c = Make({0, 0.08f, 0}, "Npc", true, true);
    ASSERT_NE(c->GetCharacterAnimator(), nullptr);
    CharacterHeadTrack* track = c->GetHeadTracker();
    ASSERT_NE(track, nullptr);
    Step();
    struct Case {
        float degrees;
        bool smart;
        bool followsAim;
    };
    for (const Case& k : {Case{100, true, true}, Case{-100, true, true}, Case{120, true, false},
                          Case{100, false, false}}) {
        SCOPED_TRACE(k.degrees);
        c->GetCharacterAnimator()->useSmartHeadIK = k.smart;
        const Vector3 aim = Quaternion::Euler(0, k.degrees, 0) * Vector3::forward;
        c->characterLocomotion.currentLocomotionSystem()->aimDirection = aim;
        for (int i = 0; i < 200; ++i) track->trackInfo->UpdateInfo(TrackState::NOT_TRACKING, Vector3::zero);
        const Vector3 look = (track->trackInfo->currentPosition - Head(c)->position()).normalized();
        const Vector3 want = k.followsAim ? aim : c->transform()->forward();
        EXPECT_LT(Vector3::Angle(look, want), 0.5f);
    }
}

TEST_F(HeadTrackTest, AnotherCharacterIsLookedAtInTheEyesAndSwitchesDoNotJump) {
    Floor();
    Character* c = Make();
    Character* other = Make({3, 0.08f, 4}, "Other");
    auto* post = engine::GameObject::Create("Post");
    post->transform()->SetPosition({-4, 1, 2});
    CharacterHeadTrack* track = c->GetHeadTracker();
    track->Track(other->transform(), 0.15f);
    Step(60);
    EXPECT_EQ(track->trackInfo->currentTrackState, TrackState::TRACKING_POSITION);
    const Vector3 eyes = Head(other)->position();
    EXPECT_GT(eyes.y, 1.2f);  // the head, not the feet
    EXPECT_LT(Vector3::Distance(track->headTarget->GetPosition(), eyes), 1e-4f);
    EXPECT_LT(Vector3::Distance(track->trackInfo->currentPosition, eyes), 0.05f);  // the idle head sways

    // The switch keeps the point and zeroes the smoothing velocity: the first step is short.
    const Vector3 before = track->trackInfo->currentPosition;
    track->Track(post->transform(), 0.5f);
    EXPECT_EQ(track->trackInfo->currentPosition, before);
    EXPECT_EQ(track->trackInfo->_positionSpeed, Vector3::zero);
    EXPECT_FLOAT_EQ(track->trackInfo->moveHeadSpeed, 0.5f);
    Step();
    const float gap = Vector3::Distance(before, post->transform()->position());
    EXPECT_LT(Vector3::Distance(track->trackInfo->currentPosition, before), gap * 0.01f);
    Step(200);
    EXPECT_LT(Vector3::Distance(track->trackInfo->currentPosition, post->transform()->position()), 0.01f);

    // A position target, then none: back to looking ahead.
    track->Track(Vector3(0, 1.6f, -5));
    Step(100);
    EXPECT_LT(Vector3::Distance(track->trackInfo->currentPosition, {0, 1.6f, -5}), 0.01f);
    track->Untrack();
    Step(100);
    EXPECT_EQ(track->trackInfo->currentTrackState, TrackState::NOT_TRACKING);
    EXPECT_GT(track->trackInfo->currentPosition.z, 9);
}

TEST_F(HeadTrackTest, EventsSurroundTheLookAtStepOfEachIKLayer) {
    Floor();
    Character* c = Make();
    CharacterHeadTrack* track = c->GetHeadTracker();
    std::vector<std::string> order;
    track->eventBeforeIK.AddListener([&](int layer) {
        order.push_back("before " + std::to_string(layer) + " " + std::to_string(track->trackInfo->currentWeight > 0));
    });
    track->eventAfterIK.AddListener([&](int layer) {
        order.push_back("after " + std::to_string(layer) + " " + std::to_string(track->trackInfo->currentWeight > 0));
    });
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"before 0 0", "after 0 1"}));
}

TEST_F(HeadTrackTest, ModelsWithoutCharacterOrHumanoidGetNoTracking) {
    // A humanoid without a character: the tracker is made but stays inert.
    engine::Animator* loose = Model(nullptr, "Loose");
    auto* inert = loose->gameObject()->AddComponent<CharacterHeadTrack>();
    EXPECT_FALSE(inert->isActive());
    inert->Track(Vector3(1, 1, 1));
    Step(5);
    EXPECT_EQ(inert->trackInfo, nullptr);

    // A character whose model is not humanoid, and one without a model.
    Floor();
    Character* plain = Make({2, 0.08f, 0}, "Plain", false);
    auto* box = engine::GameObject::Create("BoxModel");
    box->transform()->SetParent(plain->transform(), false);
    box->AddComponent<engine::Animator>();
    EXPECT_EQ(plain->GetHeadTracker(), nullptr);
    EXPECT_EQ(Make({4, 0.08f, 0}, "Bare", false)->GetHeadTracker(), nullptr);

    // Without a character animator the engine animator's head bone is the head.
    Character* c = Make();
    CharacterHeadTrack* track = c->GetHeadTracker();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->trackInfo->headTransform.Get(), Head(c));
}

TEST_F(HeadTrackTest, SmartHeadIKMakesTheTrackerOnTheAnimatorsFirstFrame) {
    Floor();
    using Orvane::Characters::CharacterAnimator;
    for (bool smart : {false, true}) {
        SCOPED_TRACE(smart ? "smart head IK on" : "smart head IK off");
        Character* c = Make({smart ? 5.0f : -5.0f, 0.08f, 0}, "Npc", true, true,
                            [smart](CharacterAnimator& a) { a.useSmartHeadIK = smart; });
        CharacterAnimator* ca = c->GetCharacterAnimator();
        ASSERT_NE(ca, nullptr);
        engine::GameObject* model = ca->animator->gameObject();
        EXPECT_EQ(model->GetComponentInChildren<CharacterHeadTrack>(true), nullptr);
        Step();
        CharacterHeadTrack* made = model->GetComponentInChildren<CharacterHeadTrack>(true);
        if (!smart) {
            EXPECT_EQ(made, nullptr);  // made only when a script asks
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(ca->headTrack.Get(), made);
        EXPECT_TRUE(made->isActive());
        EXPECT_EQ(made->trackInfo->currentTrackState, TrackState::NOT_TRACKING);
        Step(5);
        // The character and its animator hand out that one tracker; no second one is made.
        EXPECT_EQ(c->GetHeadTracker(), made);
        EXPECT_EQ(ca->GetHeadTracker(), made);
        EXPECT_EQ(model->GetComponents<CharacterHeadTrack>().size(), 1u);

        // A new model loses the old tracker; the next frame makes one on the new model.
        engine::GameObject* other = Model(nullptr, "Other")->gameObject();
        ca->ChangeModel(other);
        EXPECT_EQ(ca->headTrack.Get(), nullptr);
        Step();
        CharacterHeadTrack* again = ca->animator->gameObject()->GetComponentInChildren<CharacterHeadTrack>(true);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(ca->headTrack.Get(), again);
        EXPECT_EQ(c->GetHeadTracker(), again);
    }
}

}  // namespace
