// The character animation actions: each hands its request to the character's animator.
#include "framework/character_actions/animator_actions.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "framework/character_actions/character_actions.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/animation/character_attachments.h"

namespace Orvane::Characters {

// Each class marked ENGINE_OBJECT in the header has one line here, tying it to a dotted name made
// of its namespace and class name.
ENGINE_DEFINE_TYPE(ActionCharacterGesture, "Orvane.Characters.ActionCharacterGesture") {}
ENGINE_DEFINE_TYPE(ActionCharacterStopGesture, "Orvane.Characters.ActionCharacterStopGesture") {}
ENGINE_DEFINE_TYPE(ActionCharacterState, "Orvane.Characters.ActionCharacterState") {}
ENGINE_DEFINE_TYPE(ActionCharacterStateWeight, "Orvane.Characters.ActionCharacterStateWeight") {}
ENGINE_DEFINE_TYPE(ActionCharacterDefaultState, "Orvane.Characters.ActionCharacterDefaultState") {}
ENGINE_DEFINE_TYPE(ActionCharacterAttachment, "Orvane.Characters.ActionCharacterAttachment") {}
ENGINE_DEFINE_TYPE(ActionCharacterHand, "Orvane.Characters.ActionCharacterHand") {}
ENGINE_DEFINE_TYPE(ActionCharacterIK, "Orvane.Characters.ActionCharacterIK") {}
ENGINE_DEFINE_TYPE(ActionCharacterModel, "Orvane.Characters.ActionCharacterModel") {}
ENGINE_DEFINE_TYPE(ActionCharacterVisibility, "Orvane.Characters.ActionCharacterVisibility") {}

// Goes through ResolveCharacter, so a selector that yields something other than a Character also
// ends as null, and the actions below need a single check.
CharacterAnimator* ResolveCharacterAnimator(Core::TargetCharacter& selector, engine::GameObject* invoker) {
    Character* c = ResolveCharacter(selector, invoker);
    return c ? c->GetCharacterAnimator() : nullptr;
}

// ---- gestures ----

bool ActionCharacterGesture::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    // Cleared first, so a run that finds no animator or no clip leaves Execute nothing to wait on
    // and Stop nothing to fade, even if an earlier run did play.
    characterAnimator_ = nullptr;
    endTime_ = engine::Time::timeAsDouble();
    CharacterAnimator* a = ResolveCharacterAnimator(character, invoker);
    engine::AnimationClip* c = a ? LoadCharacterClip(clip, "ActionCharacterGesture") : nullptr;
    if (c) {
        characterAnimator_ = a;
        // Read once, so the playback and the wait share one value. A clip of length 2 at speed 0.5
        // puts endTime_ 4 seconds ahead; at speed 2 it is 1 second.
        const float s = speed.GetValue(invoker);
        a->CrossFadeGesture(c, s, avatarMask.Get(), fadeIn, fadeOut);
        // A speed of zero (or less) never finishes the clip: the wait ends with it unplayable.
        if (s > 0) endTime_ += c->length / s;
    }
    // False hands over to Execute for the wait; true means the action is done while the gesture
    // plays on.
    return !waitTillComplete;
}

engine::Routine ActionCharacterGesture::Execute(engine::GameObject*, const Core::ActionArray&, int) {
    // Without this reset, a Stop from an earlier run would end the new wait at its first check.
    forceStop_ = false;
    // A local copy, so a later InstantExecute that rewrites endTime_ cannot move the end of this
    // wait.
    const double end = endTime_;
    if (characterAnimator_)
        co_yield engine::WaitUntil{[this, end] {
            // forceStop_ is read through this at each check, which is how Stop reaches a routine
            // that is already waiting.
            return forceStop_ || engine::Time::timeAsDouble() > end + engine::Scheduler::TIME_EPSILON;
        }};
    co_yield 0;
}

// Works after a run that did not wait as well, because characterAnimator_ stays set until the next
// InstantExecute.
void ActionCharacterGesture::Stop() {
    forceStop_ = true;
    CharacterAnimator* a = characterAnimator_.Get();
    if (!a || !a->characterAnimation) return;
    auto& gestures = a->characterAnimation->gestures;
    // Stops every gesture on the animator, from last to first, and not just the one this action
    // started; each gets this action's fadeOut.
    for (auto it = gestures.rbegin(); it != gestures.rend(); ++it) (*it)->Stop(fadeOut);
}

bool ActionCharacterStopGesture::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    if (CharacterAnimator* a = ResolveCharacterAnimator(character, invoker)) a->StopGesture(transition);
    return true;
}

// ---- states ----

bool ActionCharacterState::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    CharacterAnimator* a = ResolveCharacterAnimator(character, invoker);
    if (!a) return true;
    // Reset returns before the speed, the mask or either state source is looked at; only
    // transitionTime and layer count.
    if (action == StateAction::Reset) {
        a->ResetState(transitionTime, layer);
        return true;
    }
    const float s = speed.GetValue(invoker);
    // Only the chosen source is read. If that asset or clip is missing, the layer keeps what it
    // had, with no fallback to the other source.
    if (state == StateInput::StateAsset) {
        if (CharacterState* asset = stateAsset.Get())
            a->SetState(asset, avatarMask.Get(), weight, transitionTime, s, layer);
    } else if (engine::AnimationClip* c = LoadCharacterClip(stateClip, "ActionCharacterState")) {
        a->SetState(c, avatarMask.Get(), weight, transitionTime, s, layer);
    }
    return true;
}

// Passes a layer and a weight but no transition time, unlike ActionCharacterState.
bool ActionCharacterStateWeight::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    if (CharacterAnimator* a = ResolveCharacterAnimator(character, invoker))
        a->ChangeStateWeight(layer, weight.GetValue(invoker));
    return true;
}

bool ActionCharacterDefaultState::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    CharacterAnimator* a = ResolveCharacterAnimator(character, invoker);
    // Takes only the controller from the state asset; an unset asset leaves the animator's current
    // controller alone.
    if (a && state) a->ResetControllerTopology(state->GetRuntimeAnimatorController());
    return true;
}

// ---- the model and its helpers ----

bool ActionCharacterAttachment::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    CharacterAnimator* a = ResolveCharacterAnimator(character, invoker);
    CharacterAttachments* attachments = a ? a->GetCharacterAttachments() : nullptr;
    if (!attachments) return true;
    // Detach and Remove need just the bone. The instance, position, rotation and space matter to
    // Attach alone.
    switch (action) {
        case Action::Attach:
            // An instance that resolves to nothing skips the call, so whatever is on the bone is
            // left as it is.
            if (engine::GameObject* object = instance.GetGameObject(invoker))
                attachments->Attach(bone, object, position, engine::Quaternion::Euler(rotation), space);
            break;
        case Action::Detach: attachments->Detach(bone); break;
        case Action::Remove: attachments->Remove(bone); break;
    }
    return true;
}

bool ActionCharacterHand::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    CharacterAnimator* a = ResolveCharacterAnimator(character, invoker);
    CharacterHandIK* hands = a ? a->GetCharacterHandIK() : nullptr;
    if (!hands) return true;
    // The reach target is resolved only for Reach; LetGo uses the hand and the duration.
    if (action == Action::Reach)
        hands->Reach(hand, reachTarget.GetTransform(invoker), duration);
    else
        hands->LetGo(hand, duration);
    return true;
}

bool ActionCharacterIK::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    CharacterAnimator* a = ResolveCharacterAnimator(character, invoker);
    if (!a) return true;
    // Each run writes one switch and leaves the other two as they are, so setting all three takes
    // three actions.
    switch (part) {
        case Section::Head: a->useSmartHeadIK = enable; break;
        case Section::Hands: a->useHandIK = enable; break;
        case Section::Feet: a->useFootIK = enable; break;
    }
    return true;
}

bool ActionCharacterModel::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    CharacterAnimator* a = ResolveCharacterAnimator(character, invoker);
    engine::GameObject* model = prefabModel.GetGameObject(invoker);
    // Besides the new model, the character animator must already hold an engine animator, or the
    // change is skipped.
    if (a && model && a->animator) a->ChangeModel(model);
    return true;
}

bool ActionCharacterVisibility::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    // The property is evaluated for this invoker, and only once an animator has been found.
    if (CharacterAnimator* a = ResolveCharacterAnimator(character, invoker)) a->SetVisibility(visible.GetValue(invoker));
    return true;
}

}  // namespace Orvane::Characters
