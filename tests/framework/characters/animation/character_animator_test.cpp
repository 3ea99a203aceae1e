// Character animation on the generated humanoid: the parameters fed from the locomotion (and
// their guards), landings, jumps and dashes, gesture and state fades on the graph, the order of
// the chain, step events weighed by their clip, constraints, model changes and IK.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/model_asset.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/instantiate.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/animation/character_animator_events.h"
#include "framework/characters/animation/character_attachments.h"
#include "framework/characters/animation/character_ik.h"
#include "framework/characters/character.h"
#include "framework/core/hooks.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;
using namespace Orvane::Characters;

constexpr const char* MODEL = "models/humanoid.model.json";
constexpr const char* LOCOMOTION = "animation/humanoid_locomotion.asset.json";

class CharacterAnimatorTest : public testing_support::EngineTest {
protected:
    static engine::ModelAsset* Humanoid() {
        std::string error;
        return dynamic_cast<engine::ModelAsset*>(
            engine::AssetRegistry::Load(MODEL, engine::ModelAsset::StaticType(), error));
    }
    static engine::AnimatorController* Locomotion() {
        std::string error;
        return dynamic_cast<engine::AnimatorController*>(
            engine::AssetRegistry::Load(LOCOMOTION, engine::AnimatorController::StaticType(), error));
    }
    static engine::AnimationClip* Clip(const char* name) { return Humanoid()->FindClip(name); }

    GameObject* Floor() {
        auto* go = GameObject::Create("Floor");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->size = Vector3(40, 1, 40);
        return go;
    }
    // A humanoid model object with its animator (not yet under a character).
    static GameObject* Model(const char* name = "Model") {
        auto* m = GameObject::Create(name);
        auto* a = m->AddComponent<engine::Animator>();
        a->avatar = Humanoid();
        a->controller = Locomotion();
        return m;
    }
    // A character with a collider, its model below it and a character animator.
    CharacterAnimator* Make(Vector3 at = {0, 0, 0}, bool footIK = false) {
        auto* go = GameObject::Create("Hero");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::CharacterController>()->center = Vector3(0, 1, 0);
        go->AddComponent<Character>()->save = false;
        Model()->transform()->SetParent(go->transform(), false);
        auto* ca = go->AddComponent<CharacterAnimator>();
        ca->useFootIK = footIK;
        go->SetActive(true);
        return ca;
    }
    static float Param(CharacterAnimator* ca, const char* name) { return ca->animator->GetFloat(name); }
};

TEST_F(CharacterAnimatorTest, TheGraphChainsFourMixersUnderTheDefaultController) {
    CharacterAnimator* ca = Make();
    CharacterAnimation& a = *ca->characterAnimation;
    ASSERT_TRUE(a.IsReady());
    EXPECT_EQ(a.graph->name, CharacterAnimation::GRAPH_NAME);
    EXPECT_EQ(ca->animator->boundGraph(), a.graph.Get());
    EXPECT_EQ(a.graph->outputSource(), a.mixerGesturesOutput.Get());
    EXPECT_EQ(a.mixerGesturesOutput->GetInput(0), a.mixerGesturesInput.Get());
    EXPECT_EQ(a.mixerGesturesInput->GetInput(0), a.mixerStatesOutput.Get());
    EXPECT_EQ(a.mixerStatesOutput->GetInput(0), a.mixerStatesInput.Get());
    EXPECT_EQ(a.mixerStatesInput->GetInput(0), a.runtimeControllerPlayable.Get());
    EXPECT_EQ(a.runtimeController.Get(), Locomotion());
    // Both know each other whatever woke first.
    EXPECT_EQ(ca->character->GetCharacterAnimator(), ca);
}

TEST_F(CharacterAnimatorTest, MissingCharacterOrControllerAreReported) {
    engine::LogCapture log;
    auto* lone = GameObject::Create("Lone");
    Model()->transform()->SetParent(lone->transform(), false);
    lone->AddComponent<CharacterAnimator>();
    Step(3);
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);  // reported once, not every frame
    EXPECT_TRUE(log.Contains(engine::LogType::Error, CharacterAnimator::EXC_NO_CHARACTER));

    log.Clear();
    auto* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    bare->AddComponent<engine::CharacterController>();
    bare->AddComponent<Character>()->save = false;
    GameObject* m = Model();
    m->GetComponent<engine::Animator>()->controller = nullptr;
    m->transform()->SetParent(bare->transform(), false);
    bare->AddComponent<CharacterAnimator>();
    bare->SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, CharacterAnimation::ERR_NORTC));
    Step(2);  // the character still moves; nothing crashes

    // With a default state the model's animator needs no controller of its own: it is given the
    // state's, whose layers it runs the IK pass for.
    log.Clear();
    auto state = engine::MakeObject<CharacterState>();
    state->type = CharacterState::StateType::Locomotion;
    state->rtcLocomotion = Locomotion();
    auto* stated = GameObject::Create("Stated");
    stated->SetActive(false);
    stated->AddComponent<engine::CharacterController>();
    stated->AddComponent<Character>()->save = false;
    GameObject* bareModel = Model();
    bareModel->GetComponent<engine::Animator>()->controller = nullptr;
    bareModel->transform()->SetParent(stated->transform(), false);
    stated->AddComponent<CharacterAnimator>()->defaultState = state.get();
    stated->SetActive(true);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(bareModel->GetComponent<engine::Animator>()->controller.Get(), Locomotion());
}

TEST_F(CharacterAnimatorTest, WalkingFeedsTheSpeedParametersAndTheStepEvents) {
    Floor();
    CharacterAnimator* ca = Make();
    Character* c = ca->character.Get();
    std::vector<CharacterLocomotion::STEP> steps;
    c->onStep.AddListener([&](CharacterLocomotion::STEP s) { steps.push_back(s); });
    c->characterLocomotion.SetDirectionalDirection(Vector3::forward);
    Step(100);
    // Full speed forward: MoveForward near 1, no sideways part, grounded, upright normal.
    EXPECT_NEAR(Param(ca, "MoveForward"), 1, 0.02f);
    EXPECT_NEAR(Param(ca, "MoveSides"), 0, 0.02f);
    EXPECT_NEAR(Param(ca, "Movement"), 1, 0.02f);
    EXPECT_FLOAT_EQ(Param(ca, "IsGrounded"), 1);
    EXPECT_NEAR(Param(ca, "NormalY"), 1, 1e-3f);
    EXPECT_FLOAT_EQ(Param(ca, "TimeScale"), 1);
    // The run plays its steps, alternating.
    ASSERT_GE(steps.size(), 4u);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << i;

    c->characterLocomotion.SetDirectionalDirection(Vector3::zero);
    Step(100);
    // Small smoothed values snap to 0 instead of creeping toward it.
    EXPECT_EQ(Param(ca, "MoveForward"), 0);
    EXPECT_EQ(Param(ca, "Movement"), 0);
}

TEST_F(CharacterAnimatorTest, ARunSpeedOfZeroKeepsTheParametersFinite) {
    // Falling, the local velocity is not zero: dividing it by a run speed of 0 made every speed
    // parameter NaN, for good (the smoothing keeps a NaN).
    Floor();
    CharacterAnimator* ca = Make({0, 3, 0});
    ca->character->characterLocomotion.runSpeed = 0;
    for (int i = 0; i < 80; ++i) {
        Step();
        for (const char* p : {"MoveForward", "MoveSides", "Movement", "VerticalSpeed"})
            ASSERT_TRUE(std::isfinite(Param(ca, p))) << p << " at frame " << i;
    }
    EXPECT_EQ(Param(ca, "MoveForward"), 0);
    EXPECT_TRUE(ca->character->IsGrounded());
}

TEST_F(CharacterAnimatorTest, LandingForceFollowsTheFallSpeedThenDecays) {
    CharacterAnimator* ca = Make();
    struct Case {
        float speed, force;
    };
    for (Case k : {Case{-5, 0.5f}, Case{-10, 1}, Case{-25, 1}, Case{0, 0}, Case{2, 0}}) {
        ca->OnLand(k.speed);
        EXPECT_FLOAT_EQ(ca->paramValues[CharacterAnimator::HASH().landForce].value, k.force) << k.speed;
    }
    ca->OnLand(-5);
    Step();
    const float first = Param(ca, "LandForce");
    EXPECT_LT(first, 0.5f);
    EXPECT_GT(first, 0.45f);
    Step(25);
    EXPECT_LT(Param(ca, "LandForce"), first);
    // Without procedural landing nothing is forced.
    ca->useProceduralLanding = false;
    ca->paramValues[CharacterAnimator::HASH().landForce].Set(0);
    ca->OnLand(-10);
    EXPECT_FLOAT_EQ(ca->paramValues[CharacterAnimator::HASH().landForce].value, 0);
}

TEST_F(CharacterAnimatorTest, TheCharactersJumpAndDashReachTheController) {
    Floor();
    CharacterAnimator* ca = Make();
    Character* c = ca->character.Get();
    Step(30);  // past the start delay between jumps
    c->Jump();
    EXPECT_EQ(ca->animator->GetInteger("JumpChain"), 1);
    Step(2);
    EXPECT_TRUE(ca->characterAnimation->runtimeControllerPlayable->state.CurrentStateInfo(0).IsName("Jump") ||
                ca->characterAnimation->runtimeControllerPlayable->state.NextStateInfo(0).IsName("Jump"));
    Step(80);
    EXPECT_TRUE(c->IsGrounded());

    EXPECT_TRUE(c->Dash(Vector3::forward, 10, 0.2f, 5));
    // The dash flag is forced up at once, not smoothed from 0.
    EXPECT_FLOAT_EQ(ca->paramValues[CharacterAnimator::HASH().isDashing].value, 1);
    Step();
    EXPECT_GT(Param(ca, "IsDashing"), 0.9f);
    c->characterLocomotion.isBusy = true;
    ca->paramValues[CharacterAnimator::HASH().isDashing].Set(0);
    EXPECT_FALSE(c->Dash(Vector3::forward, 10, 0.2f, 5));
    EXPECT_FLOAT_EQ(ca->paramValues[CharacterAnimator::HASH().isDashing].value, 0);
}

TEST_F(CharacterAnimatorTest, GestureWeightsFadeInAndOut) {
    CharacterAnimator* ca = Make();
    engine::AnimationClip* walk = Clip("Walk");  // 1 s
    ASSERT_FLOAT_EQ(walk->length, 1);
    ca->PlayGesture(walk, 1, nullptr, 0.25f, 0.25f);
    CharacterAnimation& a = *ca->characterAnimation;
    ASSERT_EQ(a.gestures.size(), 1u);
    PlayableGesture& g = *a.gestures[0];
    struct Case {
        double time;
        float weight;
    };
    for (Case k : {Case{0, 0}, Case{0.125, 0.5f}, Case{0.25, 1}, Case{0.5, 1}, Case{0.9, 0.4f}, Case{0.95, 0.2f}}) {
        g.animation()->SetTime(k.time);
        EXPECT_FALSE(g.Update());
        EXPECT_NEAR(g.weight, k.weight, 1e-4f) << k.time;
        EXPECT_NEAR(g.mixer->GetInputWeight(1), k.weight, 1e-4f);
        EXPECT_FLOAT_EQ(g.mixer->GetInputWeight(0), 1);
    }
    g.animation()->SetTime(1);
    EXPECT_TRUE(g.Update());

    // Played through frames: the gesture ends with its clip and leaves the chain as it was.
    a.gestures.clear();
    a.mixerGesturesOutput->SetInputWeight(0, 1);
    a.graph->Connect(a.mixerGesturesInput.Get(), a.mixerGesturesOutput.Get(), 0);
    ca->PlayGesture(walk, 1, nullptr, 0.25f, 0.25f);
    Step(52);
    EXPECT_TRUE(a.gestures.empty());
    EXPECT_EQ(a.mixerGesturesOutput->GetInput(0), a.mixerGesturesInput.Get());
}

TEST_F(CharacterAnimatorTest, StoppingAndOverlappingGestures) {
    CharacterAnimator* ca = Make();
    CharacterAnimation& a = *ca->characterAnimation;
    engine::AnimationClip* wave = Clip("Wave");
    ca->PlayGesture(wave, 1, nullptr, 0.1f, 0.1f);
    Step(10);
    // Stop fades out over the time given from where the clip is.
    const double t = a.gestures[0]->animation()->GetTime();
    ca->StopGesture(0.3f);
    EXPECT_NEAR(a.gestures[0]->animation()->GetDuration(), t + 0.3, 1e-6);
    // A new gesture played over it stops the old one with its fade in.
    ca->PlayGesture(Clip("Interact"), 1, nullptr, 0.2f, 0.2f);
    ASSERT_EQ(a.gestures.size(), 2u);
    EXPECT_NEAR(a.gestures[0]->animation()->GetDuration(), t + 0.2, 1e-6);
    EXPECT_FLOAT_EQ(a.gestures[0]->fadeOut, 0.2f);
    Step(12);
    ASSERT_EQ(a.gestures.size(), 1u);
    EXPECT_EQ(a.gestures[0]->animationClip.Get(), Clip("Interact"));
    // The chain: output <- the remaining gesture <- the gestures' input mixer.
    EXPECT_EQ(a.mixerGesturesOutput->GetInput(0), a.gestures[0]->mixer.Get());
    EXPECT_EQ(a.gestures[0]->mixer->GetInput(0), a.mixerGesturesInput.Get());
}

TEST_F(CharacterAnimatorTest, CrossFadedGesturesFreezeTheFirstNearItsEnd) {
    CharacterAnimator* ca = Make();
    CharacterAnimation& a = *ca->characterAnimation;
    engine::AnimationClip* wave = Clip("Wave");
    ca->CrossFadeGesture(wave, 1, nullptr, 0.3f, 0.3f);
    ASSERT_EQ(a.gestures.size(), 1u);
    // Less than 0.3 s of the first remain when the second comes 0.1 s later.
    a.gestures[0]->animation()->SetTime(wave->length - 0.25);
    Step(5);
    const double frozenAt = a.gestures[0]->animation()->GetTime();
    ca->CrossFadeGesture(Clip("Interact"), 1, nullptr, 0.3f, 0.3f);
    ASSERT_EQ(a.gestures.size(), 2u);
    EXPECT_FLOAT_EQ(a.gestures[0]->animation()->GetSpeed(), 0);
    EXPECT_NEAR(a.gestures[0]->endFreezeTime, engine::Time::timeAsDouble() + 0.3, 1e-6);
    // Chained after the first.
    EXPECT_EQ(a.gestures[1]->mixer->GetInput(0), a.gestures[0]->mixer.Get());
    Step(7);  // 0.14 s: the second is half way in, the first holds its frame
    EXPECT_NEAR(a.gestures[0]->animation()->GetTime(), frozenAt, 1e-9);
    EXPECT_NEAR(a.gestures[1]->weight, 0.4f, 0.07f);
    Step(9);  // past 0.3 s
    ASSERT_EQ(a.gestures.size(), 1u);
    EXPECT_EQ(a.gestures[0]->animationClip.Get(), Clip("Interact"));
    EXPECT_EQ(a.gestures[0]->mixer->GetInput(0), a.mixerGesturesInput.Get());

    // With more than 0.3 s left the first plays on unfrozen.
    ca->CrossFadeGesture(wave, 1, nullptr, 0.3f, 0.3f);
    EXPECT_FLOAT_EQ(a.gestures[0]->animation()->GetSpeed(), 1);
}

class CharacterStateTest : public CharacterAnimatorTest {
protected:
    engine::ObjectPtr<CharacterState> State(const char* enter = "", const char* exit = "") {
        auto s = engine::MakeObject<CharacterState>();
        s->name = "Aim";
        s->type = CharacterState::StateType::Other;
        s->rtcOther = Locomotion();
        s->enterClip = enter;
        s->exitClip = exit;
        return s;
    }
};

TEST_F(CharacterStateTest, AStateFadesInAndStopsOnItsWeight) {
    CharacterAnimator* ca = Make();
    CharacterAnimation& a = *ca->characterAnimation;
    auto state = State("models/humanoid.model.json#Wave", "models/humanoid.model.json#Interact");
    ca->SetState(state.get(), nullptr, 1, 0.5f, 1, CharacterAnimation::Layer::Layer2);
    ASSERT_EQ(a.states.size(), 1u);
    EXPECT_EQ(ca->GetState(CharacterAnimation::Layer::Layer2), state.get());
    EXPECT_EQ(ca->GetState(CharacterAnimation::Layer::Layer1), nullptr);
    // The enter clip runs as a gesture.
    ASSERT_EQ(a.gestures.size(), 1u);
    EXPECT_EQ(a.gestures[0]->animationClip.Get(), Clip("Wave"));
    PlayableState& s = *a.states[0];
    Step(12);
    EXPECT_NEAR(s.currentWeight, 0.48f, 1e-4f);
    Step(13);  // 0.5 s
    EXPECT_FLOAT_EQ(s.currentWeight, 1);
    // It stays on its target: no overshoot, no jitter around it.
    for (int i = 0; i < 30; ++i) {
        Step();
        ASSERT_EQ(s.currentWeight, 1.0f) << i;
        ASSERT_EQ(s.mixer->GetInputWeight(1), 1.0f);
    }
    ca->ChangeStateWeight(CharacterAnimation::Layer::Layer2, 0.3f);
    Step(40);
    EXPECT_EQ(s.currentWeight, 0.3f);
    ca->ChangeStateWeight(CharacterAnimation::Layer::Layer2, 1);
    Step(40);
    EXPECT_EQ(s.currentWeight, 1.0f);

    // Reset: the exit clip plays and the state is gone within the fade.
    ca->ResetState(0.2f, CharacterAnimation::Layer::Layer2);
    EXPECT_EQ(a.gestures.back()->animationClip.Get(), Clip("Interact"));
    EXPECT_EQ(ca->GetState(CharacterAnimation::Layer::Layer2), nullptr);
    Step(9);
    EXPECT_EQ(a.states.size(), 1u);
    Step(2);
    EXPECT_TRUE(a.states.empty());
    EXPECT_EQ(a.mixerStatesOutput->GetInput(0), a.mixerStatesInput.Get());
}

TEST_F(CharacterStateTest, StatesAreChainedInLayerOrderAndReplacedOnTheirLayer) {
    CharacterAnimator* ca = Make();
    CharacterAnimation& a = *ca->characterAnimation;
    using L = CharacterAnimation::Layer;
    ca->SetState(Clip("Wave"), nullptr, 1, 0, 1, L::Layer3);
    ca->SetState(Locomotion(), nullptr, 1, 0, 1, L::Layer1, true);
    ca->SetState(Clip("Idle"), nullptr, 1, 0, 1, L::Layer2);
    ASSERT_EQ(a.states.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.states[static_cast<size_t>(i)]->layer, i);
    // Walking down the chain from the states' output meets layer 3, 2, 1, then the input mixer.
    engine::Playable* p = a.mixerStatesOutput->GetInput(0);
    for (int i = 2; i >= 0; --i) {
        ASSERT_EQ(p, a.states[static_cast<size_t>(i)]->mixer.Get()) << i;
        p = p->GetInput(0);
    }
    EXPECT_EQ(p, a.mixerStatesInput.Get());

    // A new state on layer 2 goes above the old one, which plays 0.3 s more and is removed.
    ca->SetState(Clip("Run"), nullptr, 1, 0.3f, 1, L::Layer2);
    ASSERT_EQ(a.states.size(), 4u);
    EXPECT_EQ(a.states[2]->animationClip.Get(), Clip("Run"));
    EXPECT_TRUE(a.states[1]->isDisposing);
    EXPECT_EQ(a.states[2]->mixer->GetInput(0), a.states[1]->mixer.Get());
    Step(17);
    ASSERT_EQ(a.states.size(), 3u);
    EXPECT_EQ(a.states[1]->animationClip.Get(), Clip("Run"));
    EXPECT_EQ(a.states[1]->mixer->GetInput(0), a.states[0]->mixer.Get());
    // A missing state or clip makes no node.
    ca->SetState(static_cast<engine::AnimationClip*>(nullptr), nullptr, 1, 0, 1, L::Layer1);
    auto empty = engine::MakeObject<CharacterState>();
    ca->SetState(empty.get(), nullptr, 1, 0, 1, L::Layer1);
    EXPECT_EQ(a.states.size(), 3u);
}

// ---- events ----

TEST_F(CharacterAnimatorTest, StepsCountOnlyFromClipsOfWeightAtLeastPointFour) {
    // A walk under idle in a 1D blend: its steps fire at the walk's weight.
    for (float weight : {0.3f, 0.45f, 1.0f}) {
        auto c = engine::MakeObject<engine::AnimatorController>();
        c->parameters.push_back({});
        c->parameters[0].name = "Speed";
        engine::AnimatorLayerDesc layer;
        layer.name = "Base";
        engine::AnimatorStateDesc move;
        move.name = "Move";
        move.blendTree.parameter = "Speed";
        move.blendTree.children = {{std::string(MODEL) + "#Idle", 0, {}, 1}, {std::string(MODEL) + "#Walk", 1, {}, 1}};
        layer.states.push_back(move);
        c->layers.push_back(layer);

        auto* go = GameObject::Create("Walker");
        go->AddComponent<engine::CharacterController>();
        auto* character = go->AddComponent<Character>();
        character->save = false;
        GameObject* m = Model();
        m->transform()->SetParent(go->transform(), false);
        auto* a = m->GetComponent<engine::Animator>();
        a->controller = c.get();
        a->SetFloat("Speed", weight);
        m->AddComponent<CharacterAnimatorEvents>();
        int steps = 0;
        character->onStep.AddListener([&](CharacterLocomotion::STEP) { ++steps; });
        Step(100);  // 2 s: four steps of the walk at full weight (slower when blended with the idle)
        if (weight < 0.4f) EXPECT_EQ(steps, 0);
        else if (weight < 1) EXPECT_GE(steps, 2);
        else EXPECT_EQ(steps, 4);
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(CharacterAnimatorTest, KeepPositionAndKeepMovementLastTheirTimeout) {
    CharacterAnimator* ca = Make();
    Step();  // the helpers are made on the first frame
    CharacterAnimatorEvents* events = ca->animEvents.Get();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->gameObject(), ca->model());
    CharacterLocomotion& loc = ca->character->characterLocomotion;
    events->Event_KeepPosition(engine::Value(0.5f));
    EXPECT_EQ(loc.animatorConstraint, CharacterLocomotion::ANIM_CONSTRAINT::KEEP_POSITION);
    Step(15);
    // A newer constraint restarts the countdown.
    events->Event_KeepMovement(engine::Value(0.5f));
    EXPECT_EQ(loc.animatorConstraint, CharacterLocomotion::ANIM_CONSTRAINT::KEEP_MOVEMENT);
    Step(15);
    EXPECT_EQ(loc.animatorConstraint, CharacterLocomotion::ANIM_CONSTRAINT::KEEP_MOVEMENT);
    Step(12);
    EXPECT_EQ(loc.animatorConstraint, CharacterLocomotion::ANIM_CONSTRAINT::NONE);
    // Called by name as a clip event would.
    ca->model()->SendMessage("Event_KeepPosition", engine::Value(1));
    EXPECT_EQ(loc.animatorConstraint, CharacterLocomotion::ANIM_CONSTRAINT::KEEP_POSITION);
}

// ---- the model ----

TEST_F(CharacterAnimatorTest, ChangeModelMovesAttachmentsToTheNewModel) {
    CharacterAnimator* ca = Make();
    Step();
    CharacterAttachments* att = ca->GetCharacterAttachments();
    ASSERT_NE(att, nullptr);
    std::vector<std::pair<bool, HumanBodyBones>> heard;
    att->onAttach.AddListener([&](const CharacterAttachments::EventData& e) { heard.push_back({false, e.bone}); });
    auto* sword = GameObject::Create("Sword");
    ASSERT_EQ(att->Attach(HumanBodyBones::RightHand, sword, {0, 0.1f, 0}, Quaternion::Euler(0, 90, 0)), sword);
    EXPECT_EQ(sword->transform()->parent(), ca->animator->GetBoneTransform(HumanBodyBones::RightHand));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].second, HumanBodyBones::RightHand);

    engine::Ref<GameObject> old(ca->model());
    GameObject* other = Model("Other");
    ca->ChangeModel(other);
    Step();  // the old model goes at the end of the frame
    EXPECT_FALSE(old);
    GameObject* now = ca->model();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, other);
    EXPECT_EQ(now->name, "Model");
    EXPECT_EQ(now->transform()->parent(), ca->transform());
    EXPECT_EQ(ca->animator->boundGraph(), ca->characterAnimation->graph.Get());
    EXPECT_FALSE(ca->animator->applyRootMotion);
    // The sword is on the new model's hand, at the same local pose.
    ASSERT_TRUE(engine::Ref<GameObject>(sword));  // it was carried over, not destroyed with the old hand
    EXPECT_EQ(sword->transform()->parent(), ca->animator->GetBoneTransform(HumanBodyBones::RightHand));
    EXPECT_LT(Vector3::Distance(sword->transform()->localPosition(), {0, 0.1f, 0}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(sword->transform()->localRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(ca->GetCharacterAttachments()->attachments[HumanBodyBones::RightHand].size(), 1u);

    // Detach keeps the object in the scene; Remove destroys it.
    std::vector<bool> gone;
    ca->GetCharacterAttachments()->onDetach.AddListener(
        [&](const CharacterAttachments::EventData& e) { gone.push_back(e.isDestroy); });
    ca->GetCharacterAttachments()->Detach(sword);
    EXPECT_EQ(sword->transform()->parent(), nullptr);
    ca->GetCharacterAttachments()->Attach(HumanBodyBones::Head, sword);
    engine::Ref<GameObject> swordRef(sword);
    ca->GetCharacterAttachments()->Remove(HumanBodyBones::Head);
    Step();
    EXPECT_FALSE(swordRef);
    EXPECT_EQ(gone, (std::vector<bool>{false, true}));
}

TEST_F(CharacterAnimatorTest, FeetArePlantedAndHandsReach) {
    Floor();
    // The character stands on a 0.3 m ledge whose edge lies between its feet.
    auto* ledge = GameObject::Create("Ledge");
    ledge->transform()->SetPosition({-0.525f, 0.15f, 0});
    ledge->AddComponent<engine::BoxCollider>()->size = Vector3(1.15f, 0.3f, 2);
    CharacterAnimator* ca = Make({0, 0.3f, 0}, true);
    Step(40);
    ASSERT_TRUE(ca->footIK);
    const CharacterFootIK& ik = *ca->footIK.Get();
    ASSERT_TRUE(ik.feet[0].grounded && ik.feet[1].grounded);
    EXPECT_NEAR(ik.feet[0].point.y, 0.3f, 1e-3f);
    EXPECT_NEAR(ik.feet[1].point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(ca->transform()->position().y, 0.3f, 0.02f);
    // The idle bears weight on both feet: the left ankle sits FOOT_OFFSET_Y above the ledge.
    engine::Animator* a = ca->animator.Get();
    EXPECT_NEAR(a->GetBoneTransform(HumanBodyBones::LeftFoot)->position().y, 0.3f + CharacterFootIK::FOOT_OFFSET_Y,
                0.01f);
    // The model is lowered toward the right foot's ground, 0.3 m down, but only 0.075 x 2 m.
    EXPECT_NEAR(ca->model()->transform()->localPosition().y, -CharacterFootIK::MAX_LOWER * 2, 2e-3f);
    EXPECT_LT(a->GetBoneTransform(HumanBodyBones::RightFoot)->position().y, 0.3f);

    ca->useHandIK = true;
    Step();
    ASSERT_NE(ca->GetCharacterHandIK(), nullptr);
    auto* target = GameObject::Create("Target");
    target->transform()->SetPosition({0.45f, 1.3f, 0.3f});
    ca->GetCharacterHandIK()->Reach(CharacterHandIK::Limb::NearestHand, target->transform(), 0.5f);
    EXPECT_NEAR(ca->GetCharacterHandIK()->hands[1].Weight(engine::Time::time() + 0.25f), 0.5f, 1e-4f);
    Step(30);
    EXPECT_LT(
        Vector3::Distance(a->GetBoneTransform(HumanBodyBones::RightHand)->position(), target->transform()->position()),
        0.02f);
    ca->GetCharacterHandIK()->LetGo(CharacterHandIK::Limb::NearestHand, 0.2f);
    Step(15);
    EXPECT_GT(
        Vector3::Distance(a->GetBoneTransform(HumanBodyBones::RightHand)->position(), target->transform()->position()),
        0.1f);
}

TEST_F(CharacterAnimatorTest, TheModelFollowsTheExtraRotation) {
    CharacterAnimator* ca = Make();
    ca->SetRotationPitch(20);
    EXPECT_LT(Quaternion::Angle(ca->GetTargetRotation(), Quaternion::Euler(20, 0, 0)), 0.01f);
    Step(6);  // past 0.1 s
    EXPECT_LT(Quaternion::Angle(ca->GetCurrentRotation(), Quaternion::Euler(20, 0, 0)), 0.01f);
    EXPECT_NEAR(ca->model()->transform()->localEulerAngles().x, 20, 0.01f);
    // The yaw is followed slowly (smoothing time 1 s); the roll is never applied to the model.
    ca->SetRotationYaw(90);
    ca->SetRotationRoll(15);
    Step(25);
    const float yaw = ca->model()->transform()->localEulerAngles().y;
    EXPECT_GT(yaw, 5);
    EXPECT_LT(yaw, 60);
    EXPECT_NEAR(ca->model()->transform()->localEulerAngles().z, 0, 0.01f);
    Step(250);
    EXPECT_NEAR(ca->model()->transform()->localEulerAngles().y, 90, 0.5f);
}

TEST_F(CharacterAnimatorTest, VisibilityAndTheLateStepOverride) {
    CharacterAnimator* ca = Make();
    // An override replaces the late step altogether.
    int late = 0;
    ca->overrideLateUpdate = [&] { ++late; };
    Step(3);
    EXPECT_EQ(late, 3);
    ca->SetVisibility(false);
    EXPECT_FALSE(ca->model()->activeSelf());
    EXPECT_TRUE(ca->gameObject()->activeSelf());
    ca->SetVisibility(true);
    EXPECT_TRUE(ca->model()->activeSelf());
}

TEST_F(CharacterStateTest, AControllerStateCanStartInStepWithTheDefaultController) {
    CharacterAnimator* ca = Make();
    Step(37);
    CharacterAnimation& a = *ca->characterAnimation;
    const double now = a.runtimeControllerPlayable->GetControllerTime();
    ASSERT_GT(now, 0.5);
    ca->SetState(Locomotion(), nullptr, 1, 0.2f, 1, CharacterAnimation::Layer::Layer1, true);
    ca->SetState(Locomotion(), nullptr, 1, 0.2f, 1, CharacterAnimation::Layer::Layer2, false);
    ASSERT_EQ(a.states.size(), 2u);
    auto time = [&](size_t i) {
        return dynamic_cast<engine::AnimatorControllerPlayable*>(a.states[i]->animation())->GetControllerTime();
    };
    EXPECT_NEAR(time(0), now, 1e-6);
    EXPECT_NEAR(time(1), 0, 1e-6);
}

// ---- the default assets ----

TEST_F(CharacterAnimatorTest, ThePlayerAndNpcTemplatesAnimateTheHumanoid) {
    // The player walks on a held W; the NPC is sent along the same way by its locomotion.
    struct Keys {
        engine::SimulatedInput input;
        Keys() {
            engine::Input::Reset();
            engine::Input::SetBackend(&input);
        }
        ~Keys() {
            engine::Input::SetBackend(nullptr);
            engine::Input::Reset();
        }
    } keys;
    engine.AddPhaseHook(engine::FramePhase::Input,
                        [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
    keys.input.PressKey(engine::KeyCode::W);
    Floor();
    for (const char* path : {"templates/characters/player.prefab.json", "templates/characters/npc.prefab.json"}) {
        std::string error;
        auto* prefab = dynamic_cast<GameObject*>(engine::AssetRegistry::Load(path, GameObject::StaticType(), error));
        ASSERT_NE(prefab, nullptr) << error;
        GameObject* copy = engine::Instantiate(prefab, Vector3(0, 0, 0), Quaternion::identity);
        auto* ca = copy->GetComponent<CharacterAnimator>();
        ASSERT_NE(ca, nullptr) << path;
        Character* c = copy->GetComponent<Character>();
        ASSERT_NE(c, nullptr);
        c->save = false;
        EXPECT_EQ(c->GetCharacterAnimator(), ca);
        // The default state: the locomotion blend of the humanoid's clips.
        ASSERT_TRUE(ca->defaultState);
        EXPECT_EQ(ca->defaultState->type, CharacterState::StateType::Locomotion);
        EXPECT_EQ(ca->characterAnimation->runtimeController.Get(), Locomotion());
        const engine::CompiledController* compiled = Locomotion()->Compiled();
        ASSERT_NE(compiled, nullptr);
        std::vector<std::string> blended;
        for (const auto& m : compiled->layers[0].states[0].motions) blended.push_back(m.clip->name);
        EXPECT_EQ(blended, (std::vector<std::string>{"Idle", "Walk", "Run", "WalkBackward", "WalkLeft", "WalkRight",
                                                    "RunBackward", "RunLeft", "RunRight"}));
        for (const char* state : {"Jump", "Fall", "Land", "Dash"}) {
            bool found = false;
            for (const auto& st : compiled->layers[0].states) found = found || st.name == state;
            EXPECT_TRUE(found) << state;
        }
        // The stand-up clips after a ragdoll.
        EXPECT_EQ(LoadCharacterClip(ca->standFaceUp, "test"), Clip("StandUpFaceUp"));
        EXPECT_EQ(LoadCharacterClip(ca->standFaceDown, "test"), Clip("StandUpFaceDown"));
        EXPECT_EQ(ca->animator->boundGraph(), ca->characterAnimation->graph.Get());
        EXPECT_EQ(ca->model()->transform()->parent(), copy->transform());

        int steps = 0;
        c->onStep.AddListener([&](CharacterLocomotion::STEP) { ++steps; });
        const bool isPlayer = dynamic_cast<PlayerCharacter*>(c) != nullptr;
        EXPECT_EQ(isPlayer, copy->GetComponent<Orvane::Core::HookPlayer>() != nullptr);
        if (!isPlayer) c->characterLocomotion.SetDirectionalDirection(Vector3::forward);
        Step(100);
        EXPECT_GE(steps, 4) << path;
        EXPECT_TRUE(ca->footIK) << path;
        EXPECT_GT(Param(ca, "MoveForward"), 0.9f);
        engine::Object::DestroyImmediate(copy);
    }
}

}  // namespace
