// The animation actions on an animated humanoid: a gesture waited for at double speed and
// stopped, the dash's clip, states, the IK switches, visibility, attachments and the model.
#include <gtest/gtest.h>

#include "engine/animation/model_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/character_actions/animator_actions.h"
#include "framework/character_actions/character_actions.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/animation/character_attachments.h"
#include "framework/core/actions.h"
#include "framework/core/iactions_list.h"
#include "tests/framework/characters/humanoid_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace Orvane::Characters;
using Orvane::Core::TargetCharacter;

// Gives each test a character on a floor with a humanoid model and an animator, plus actions aimed
// at whoever invokes them. A test runs an action either straight through InstantExecute, with the
// character's object as the invoker, or as part of an Actions list that needs Step() to advance.
// Results are read back from the CharacterAnimator: its IK flags, its model and the gestures held
// by its characterAnimation.
class AnimatorActionsTest : public characters_test::HumanoidTest {
protected:
    // The flag is static and outlives a test, so it is cleared before each one; otherwise a value
    // left by an earlier list could decide how this test's lists run.
    AnimatorActionsTest() { Orvane::Core::Actions::IS_BLOCKING_ACTION_RUNNING = false; }
    // The last two arguments of Make ask for a humanoid model and an animator. The floor has to
    // exist before the steps run, or the character would have nothing to stand on.
    Character* Animated(Vector3 at = {0, 0.08f, 0}) {
        Floor();
        Character* c = Make(at, "Npc", true, true);
        Step(3);
        return c;
    }
    // Works for action types with a `character` selector. Because the selector is set to the
    // invoker, the object passed to InstantExecute or Execute decides who is acted on.
    template <class A> A* Action() {
        auto* a = GameObject::Create("Action")->AddComponent<A>();
        a->character = TargetCharacter(TargetCharacter::Target::Invoker);
        return a;
    }
    // Reads the newest entry, since a started gesture is appended at the back. The empty case
    // returns "" because back() on an empty container is undefined. The pointer belongs to the
    // clip's name, so use it at once and don't keep it.
    static const char* LastGesture(Character* c) {
        auto& gestures = c->GetCharacterAnimator()->characterAnimation->gestures;
        return gestures.empty() ? "" : gestures.back()->animationClip->name.c_str();
    }
};

// Measures the wait in game time against the clip's own length, so the limits follow the asset.
// For a 2 s clip at speed 2 the list must finish between 1 s and 1.05 s after it starts.
TEST_F(AnimatorActionsTest, AGestureWaitedForAtDoubleSpeedLetsTheListGoOnAtHalfItsLength) {
    Character* c = Animated();
    std::string error;
    const float length = engine::LoadClipByPath("models/humanoid.model.json#Wave", error)->length;
    // A very short clip would make the upper limit meaningless. At 0.5 s the limit is 0.25 + 0.05
    // = 0.30 s, still well below the full length, so a gesture played at normal speed is caught.
    ASSERT_GT(length, 0.5f) << error;
    auto* wave = Action<ActionCharacterGesture>();
    wave->clip = "models/humanoid.model.json#Wave";
    wave->waitTillComplete = true;
    wave->speed = Orvane::Variables::NumberProperty(2.f);
    auto* list = GameObject::Create("List")->AddComponent<Orvane::Core::Actions>();
    // The list is given the action object itself, which is why changing wave->fadeOut further down
    // affects the second run without rebuilding the list.
    list->actionsList->actions.emplace_back(wave);
    // Negative means "not finished yet"; the loop and the assertion after it both rely on this.
    // The listener replaces it with the game time of the finish.
    double finishedAt = -1;
    list->onFinish.AddListener([&] { finishedAt = engine::Time::timeAsDouble(); });
    const double start = engine::Time::timeAsDouble();
    list->Execute(c->gameObject(), {});
    // No step has run yet: the gesture is already registered when Execute returns, so `start` is
    // also the moment the gesture begins.
    EXPECT_STREQ(LastGesture(c), "Wave");
    // The cap of 500 steps stops a list that never finishes from hanging the test; finishedAt then
    // stays at -1 and the next assertion fails.
    for (int i = 0; i < 500 && finishedAt < 0; ++i) Step();
    ASSERT_GT(finishedAt, 0);
    // Half the clip, then the frame or two the list takes to move on; never the whole clip.
    EXPECT_GE(finishedAt - start, length / 2);
    EXPECT_LT(finishedAt - start, length / 2 + 0.05);

    // Stopping the list stops the gesture: it fades out over fadeOut instead of playing on.
    wave->fadeOut = 0.1f;
    list->Execute(c->gameObject(), {});
    Step();
    list->Stop();
    // Enough steps to outlast the 0.1 s fade. The gesture is removed only once it has faded, so
    // checking straight after Stop() would still find it.
    Step(10);
    EXPECT_TRUE(c->GetCharacterAnimator()->characterAnimation->gestures.empty());
}

// The character stands at the origin facing +z and the target lies along +x, a turn of 90 degrees
// to the right, so the right-hand clip must be chosen out of the three.
TEST_F(AnimatorActionsTest, TheDashPlaysTheClipOfItsDirection) {
    Character* c = Animated();
    Step(30);
    auto* dash = Action<ActionCharacterDash>();
    dash->direction = ActionCharacterDash::Direction::TowardsPosition;
    dash->position = Orvane::Core::TargetPosition(Orvane::Core::TargetPosition::Target::Position);
    dash->position.targetPosition = {5, 0.08f, 0};  // to the right of a character facing +z
    // Each direction gets a differently named clip, so a wrong choice shows up in the name
    // comparison. No backward clip is needed because this target cannot select it.
    dash->dashClipForward = "models/humanoid.model.json#DashForward";
    dash->dashClipRight = "models/humanoid.model.json#DashRight";
    dash->dashClipLeft = "models/humanoid.model.json#DashLeft";
    dash->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_STREQ(LastGesture(c), "DashRight");
}

// One character goes through all the parts in turn, so state carries over: the clip state set on
// the second layer is still there when the gesture is started and stopped.
TEST_F(AnimatorActionsTest, InstantActionsReachTheAnimator) {
    Character* c = Animated();
    CharacterAnimator* a = c->GetCharacterAnimator();
    using S = ActionCharacterIK::Section;
    auto* ik = Action<ActionCharacterIK>();
    // One action object serves all three sections, because part and enable are read at each
    // execution. The check after the loop also shows that switching one section on leaves the
    // earlier ones on.
    for (S part : {S::Head, S::Hands, S::Feet}) {
        ik->part = part;
        ik->enable = true;
        ik->InstantExecute(c->gameObject(), {}, 0);
    }
    EXPECT_TRUE(a->useSmartHeadIK && a->useHandIK && a->useFootIK);
    ik->part = S::Feet;
    ik->enable = false;
    ik->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_FALSE(a->useFootIK);

    auto* hide = Action<ActionCharacterVisibility>();
    hide->visible = Orvane::Variables::BoolProperty(false);
    hide->InstantExecute(c->gameObject(), {}, 0);
    // Visibility works on the active flag of the model's object, not on the character's own
    // object, which goes on serving as the invoker. model() must still return the hidden object,
    // or it could not be shown again.
    EXPECT_FALSE(a->model()->activeSelf());
    hide->visible = Orvane::Variables::BoolProperty(true);
    hide->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_TRUE(a->model()->activeSelf());

    // A state from a clip on the second layer, its weight, then a gesture stopped by its action.
    auto* state = Action<ActionCharacterState>();
    state->state = ActionCharacterState::StateInput::AnimationClip;
    state->stateClip = "models/humanoid.model.json#Interact";
    state->layer = CharacterAnimation::Layer::Layer2;
    state->InstantExecute(c->gameObject(), {}, 0);
    Step(2);
    // The checks below read characterAnimation directly, so a missing one has to end the test here
    // instead of crashing it.
    ASSERT_NE(a->characterAnimation, nullptr);
    auto* weight = Action<ActionCharacterStateWeight>();
    weight->layer = CharacterAnimation::Layer::Layer2;
    weight->weight = Orvane::Variables::NumberProperty(0.5f);
    // A true result means the action completed within this call and the list can move on at once.
    // An action that has to wait cannot report that.
    EXPECT_TRUE(weight->InstantExecute(c->gameObject(), {}, 0));
    auto* wave = Action<ActionCharacterGesture>();
    wave->clip = "models/humanoid.model.json#Wave";
    EXPECT_TRUE(wave->InstantExecute(c->gameObject(), {}, 0));  // not waiting
    EXPECT_STREQ(LastGesture(c), "Wave");
    auto* stop = Action<ActionCharacterStopGesture>();
    // With no transition there is nothing to fade, so a few steps are enough for the gesture to
    // disappear.
    stop->transition = 0;
    stop->InstantExecute(c->gameObject(), {}, 0);
    Step(3);
    // The state on the second layer was never stopped, yet this list is empty: states are kept
    // apart from gestures.
    EXPECT_TRUE(a->characterAnimation->gestures.empty());

    // Attach a prop to the right hand, then let it go.
    auto* prop = GameObject::Create("Torch");
    auto* attach = Action<ActionCharacterAttachment>();
    attach->instance.gameObject = prop;
    attach->position = {0, 0.1f, 0};
    attach->InstantExecute(c->gameObject(), {}, 0);
    // No bone was chosen on the action, so this also fixes its default, the right hand. The prop
    // itself is parented, not a copy, which is why the original pointer can be tested.
    engine::Transform* hand = a->animator->GetBoneTransform(engine::HumanBodyBones::RightHand);
    EXPECT_TRUE(prop->transform()->IsChildOf(hand));
    attach->action = ActionCharacterAttachment::Action::Detach;
    attach->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_FALSE(prop->transform()->IsChildOf(hand));
}

// The gesture is set to wait and comes first, so if it did wait for a clip that cannot play, it
// would hold up the nine actions behind it and the list would not finish in two steps.
TEST_F(AnimatorActionsTest, WithoutAnAnimatorEveryAnimationActionDoesNothing) {
    Floor();
    // The last argument leaves the animator out; the character is otherwise made like the others.
    Character* plain = Make({2, 0.08f, 0}, "Plain", true, false);
    Step(2);
    auto* wave = Action<ActionCharacterGesture>();
    wave->clip = "models/humanoid.model.json#Wave";
    wave->waitTillComplete = true;
    std::vector<Orvane::Core::IAction*> all = {wave,
                                              Action<ActionCharacterStopGesture>(),
                                              Action<ActionCharacterState>(),
                                              Action<ActionCharacterStateWeight>(),
                                              Action<ActionCharacterDefaultState>(),
                                              Action<ActionCharacterAttachment>(),
                                              Action<ActionCharacterHand>(),
                                              Action<ActionCharacterIK>(),
                                              Action<ActionCharacterModel>(),
                                              Action<ActionCharacterVisibility>()};
    auto* list = GameObject::Create("List")->AddComponent<Orvane::Core::Actions>();
    for (auto* x : all) list->actionsList->actions.emplace_back(x);
    bool finished = false;
    list->onFinish.AddListener([&] { finished = true; });
    list->Execute(plain->gameObject(), {});
    Step(2);
    EXPECT_TRUE(finished);  // the waiting gesture ends at once
}

}  // namespace

namespace {

TEST_F(AnimatorActionsTest, HandReachesAndTheModelIsReplaced) {
    Floor();
    // Hand IK is switched on while the animator is being set up, before the first step, so that
    // the hand IK component exists when it is fetched below. Animated() offers no such hook.
    Character* c = Make({0, 0.08f, 0}, "Npc", true, true, [](CharacterAnimator& a) { a.useHandIK = true; });
    Step(3);
    CharacterAnimator* a = c->GetCharacterAnimator();
    ASSERT_NE(a->GetCharacterHandIK(), nullptr);
    auto* door = GameObject::Create("Handle");
    door->transform()->SetPosition({0.4f, 1.1f, 0.5f});
    auto* reach = Action<ActionCharacterHand>();
    reach->hand = CharacterHandIK::Limb::RightHand;
    reach->reachTarget.gameObject = door;
    reach->duration = 0.4f;
    reach->InstantExecute(c->gameObject(), {}, 0);
    // Index 1 is the right hand. From/to describe the blend of the reach: reaching raises `to`
    // above `from`, and letting go brings `to` back to about zero.
    const auto& right = a->GetCharacterHandIK()->hands[1];
    EXPECT_EQ(right.target.Get(), door->transform());
    EXPECT_FLOAT_EQ(right.duration, 0.4f);
    EXPECT_GT(right.to, right.from);
    reach->action = ActionCharacterHand::Action::LetGo;
    reach->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_LT(a->GetCharacterHandIK()->hands[1].to, 1e-4f);

    // A new model from another humanoid object: the old model goes, the copy takes its place.
    engine::Ref<GameObject> old = a->model();
    engine::Animator* other = Model(nullptr, "OtherHumanoid");
    other->transform()->SetPosition({20, 0, 0});
    auto* swap = Action<ActionCharacterModel>();
    swap->prefabModel.gameObject = other->gameObject();
    swap->InstantExecute(c->gameObject(), {}, 0);
    Step(2);
    // The Ref reads as null once its object is destroyed, whereas a raw pointer would dangle. The
    // steps before this give the removal time to take effect.
    EXPECT_EQ(old.Get(), nullptr);
    ASSERT_NE(a->model(), nullptr);
    EXPECT_TRUE(a->model()->transform()->IsChildOf(c->transform()));
    // The model is a copy placed under the character; the source object is not taken over and
    // remains usable for another swap.
    EXPECT_NE(a->model(), other->gameObject());
}

}  // namespace

namespace {

TEST_F(AnimatorActionsTest, DefaultStateSwapsTheRuntimeController) {
    Character* c = Animated();
    CharacterAnimator* a = c->GetCharacterAnimator();
    std::string error;
    // The registry returns a more general type. The cast gives null for a failed load as well as
    // for an asset of another kind, and the assertion prints the loader's message.
    auto* walk = dynamic_cast<engine::AnimatorController*>(engine::AssetRegistry::Load(
        "animation/walk_circle.asset.json", engine::AnimatorController::StaticType(), error));
    ASSERT_NE(walk, nullptr) << error;
    // The local variable owns the state and the action is only handed its raw pointer, so it has
    // to stay alive until the last execution that uses it.
    auto state = engine::MakeObject<CharacterState>();
    state->rtcSimple = walk;
    auto* reset = Action<ActionCharacterDefaultState>();
    reset->state = state.get();
    // Makes sure the controller differs beforehand; without this the comparison after the action
    // could pass with no swap at all.
    ASSERT_NE(a->characterAnimation->runtimeController.Get(), walk);
    reset->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_EQ(a->characterAnimation->runtimeController.Get(), walk);
    reset->state = nullptr;  // no state: nothing changes
    reset->InstantExecute(c->gameObject(), {}, 0);
    EXPECT_EQ(a->characterAnimation->runtimeController.Get(), walk);
}

}  // namespace
