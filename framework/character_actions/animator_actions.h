// Scripted blocks on a character's animation: gestures, states and their weight, the default
// state, bone attachments, hand reaches, the IK switches, visibility and the model itself. Each
// needs the character's animator; without one (or without a character) it does nothing.
#pragma once

#include <string>

#include "engine/animation/avatar.h"
#include "engine/animation/avatar_mask.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "framework/catalogue/target_character.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/characters/animation/character_animation.h"
#include "framework/characters/animation/character_ik.h"
#include "framework/characters/animation/character_state.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"

namespace Orvane::Characters {

// A forward declaration is enough here, as the header only names pointers and a Ref to it; the
// .cpp includes the full type.
class CharacterAnimator;

// The character animator of the character the selector yields, or none.
CharacterAnimator* ResolveCharacterAnimator(Core::TargetCharacter& selector, engine::GameObject* invoker);

// Plays one clip as a gesture, optionally holding the action list until it ends. InstantExecute
// starts the clip and records the animator and end time, Execute waits on them, and Stop cuts both
// the wait and the gestures short. The using lines keep the base overloads visible, which the
// overrides would otherwise hide.
class ActionCharacterGesture : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterGesture, Core::IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    std::string clip;  // "models/x.model.json#Clip"
    // Handed to the animator as it is, so an unset mask arrives as null, just as the dash action
    // passes null for its own gesture.
    engine::Ref<engine::AvatarMask> avatarMask;
    // Decides whether InstantExecute reports the action as finished. It changes nothing about how
    // the clip plays.
    bool waitTillComplete = false;
    // Divides the clip's length to get the wait, so a higher speed gives a shorter one. It is
    // evaluated for the invoker on each run.
    Variables::NumberProperty speed{1.f};
    float fadeIn = 0.1f;
    // Used twice: as the fade given to the gesture when it starts, and as the fade for all
    // gestures when Stop is called.
    float fadeOut = 0.1f;

    // Visits the base fields first, then the authored ones by name. The private members are left
    // out, as they hold only the state of a run.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("clip", clip);
        v("avatarMask", avatarMask);
        v("waitTillComplete", waitTillComplete);
        v("speed", speed);
        v("fadeIn", fadeIn);
        v("fadeOut", fadeOut);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
    engine::Routine Execute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
    void Stop() override;

private:
    // Set by InstantExecute only when a clip was really started, so null also tells Execute that
    // there is nothing to wait for.
    engine::Ref<CharacterAnimator> characterAnimator_;
    // Raised by Stop and lowered when Execute begins.
    bool forceStop_ = false;
    // Game time in seconds, held as a double like engine::Time::timeAsDouble, which it is compared
    // with.
    double endTime_ = 0;
};

// Fades out what the animator is playing as a gesture without needing the action that started it.
// It finishes at once; the fade runs on in the animator.
class ActionCharacterStopGesture : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterStopGesture, Core::IAction)
public:
    using IAction::InstantExecute;
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    // Passed straight to StopGesture, in place of the fadeOut the gesture was started with.
    float transition = 0.2f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("transition", transition);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Puts a state on one animation layer, or clears that layer. The state comes from an asset or from
// a bare clip, and both are given the same mask, weight, transition and speed.
class ActionCharacterState : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterState, Core::IAction)
public:
    using IAction::InstantExecute;
    enum class StateAction { Change = 0, Reset = 1 };
    enum class StateInput { StateAsset = 0, AnimationClip = 1 };
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    StateAction action = StateAction::Change;
    // Used by both Change and Reset, so a reset must name the same layer as the change it undoes.
    CharacterAnimation::Layer layer = CharacterAnimation::Layer::Layer1;
    engine::Ref<engine::AvatarMask> avatarMask;
    // Picks which of stateAsset and stateClip is read; the other may stay filled in and is
    // ignored.
    StateInput state = StateInput::StateAsset;
    engine::Ref<CharacterState> stateAsset;
    std::string stateClip;  // "models/x.model.json#Clip"
    float weight = 1;
    // Serves as the blend time on the way in for Change and on the way out for Reset.
    float transitionTime = 0.25f;
    Variables::NumberProperty speed{1.f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("action", action);
        v("layer", layer);
        v("avatarMask", avatarMask);
        v("state", state);
        v("stateAsset", stateAsset);
        v("stateClip", stateClip);
        v("weight", weight);
        v("transitionTime", transitionTime);
        v("speed", speed);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Adjusts the weight of a layer without replacing the state on it. Its weight is a property, so it
// can differ per invoker, whereas the weight in ActionCharacterState is a fixed number.
class ActionCharacterStateWeight : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterStateWeight, Core::IAction)
public:
    using IAction::InstantExecute;
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    CharacterAnimation::Layer layer = CharacterAnimation::Layer::Layer1;
    Variables::NumberProperty weight{1.f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("layer", layer);
        v("weight", weight);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Swaps the animator's base controller for the one held by a state asset. No layer, mask or weight
// is involved.
class ActionCharacterDefaultState : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterDefaultState, Core::IAction)
public:
    using IAction::InstantExecute;
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    engine::Ref<CharacterState> state;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("state", state);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Manages objects hung on a character's bones. One bone is addressed per run.
class ActionCharacterAttachment : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterAttachment, Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Action { Attach = 0, Detach = 1, Remove = 2 };
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    Action action = Action::Attach;
    engine::HumanBodyBones bone = engine::HumanBodyBones::RightHand;
    Core::TargetGameObject instance{Core::TargetGameObject::Target::GameObject};
    // Tells Attach which space position and rotation are given in; with Self as the default.
    engine::Space space = engine::Space::Self;
    engine::Vector3 position;
    // Turned into a quaternion at the moment of attaching, so later edits do not move an object
    // already attached.
    engine::Vector3 rotation;  // Euler angles

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("action", action);
        v("bone", bone);
        v("instance", instance);
        v("space", space);
        v("position", position);
        v("rotation", rotation);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Starts or ends a hand reach and returns without waiting for it to complete, whatever the
// duration.
class ActionCharacterHand : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterHand, Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Action { Reach = 0, LetGo = 1 };
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    Action action = Action::Reach;
    CharacterHandIK::Limb hand = CharacterHandIK::Limb::LeftHand;
    Core::TargetGameObject reachTarget{Core::TargetGameObject::Target::GameObject};
    // Applies in both directions: to the reach and to the release.
    float duration = 0.5f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("action", action);
        v("hand", hand);
        v("reachTarget", reachTarget);
        v("duration", duration);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Flips one of the animator's IK switches. The setting outlives the action and holds until
// something else writes that switch.
class ActionCharacterIK : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterIK, Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Section { Head = 0, Hands = 1, Feet = 2 };
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    Section part = Section::Head;
    // Starts as false, so a freshly added action turns head IK off.
    bool enable = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("part", part);
        v("enable", enable);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Replaces the visible model while the character itself stays. ChangeModel gets whatever object
// the selector yields.
class ActionCharacterModel : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterModel, Core::IAction)
public:
    using IAction::InstantExecute;
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    Core::TargetGameObject prefabModel{Core::TargetGameObject::Target::GameObject};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("prefabModel", prefabModel);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Shows or hides a character through its animator. It can do both, as the value is a property read
// at each run.
class ActionCharacterVisibility : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterVisibility, Core::IAction)
public:
    using IAction::InstantExecute;
    // The one action in this header that starts on the invoker; the others start on the player.
    Core::TargetCharacter character{Core::TargetCharacter::Target::Invoker};
    Variables::BoolProperty visible{true};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("visible", visible);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Characters
