// Conditions on characters (busy, free space around them, their motion and flags) and the
// igniter fired by their footsteps.
#pragma once

#include "engine/core/event.h"
#include "framework/catalogue/target_character.h"
#include "framework/characters/character.h"
#include "framework/core/icondition.h"
#include "framework/core/igniter.h"

namespace Orvane::Characters {

// Declares three yes-or-no conditions on a character and an igniter that runs its trigger on
// footsteps. The settings are public fields which Reflect hands to a visitor under fixed names,
// and the overridden Check or Start reads them at run time. The igniter also holds a private
// reference that ties its Start to its OnDestroy.
class ConditionCharacterBusy : public Core::ICondition {
    ENGINE_OBJECT(ConditionCharacterBusy, Core::ICondition)
public:
    using ICondition::Check;
    enum class Busy { IsBusy = 0, IsNotBusy = 1 };
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    Busy state = Busy::IsBusy;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("state", state);
    }
    bool Check(engine::GameObject* target) override;
};

class ConditionCharacterCapsule : public Core::ICondition {
    ENGINE_OBJECT(ConditionCharacterCapsule, Core::ICondition)
public:
    using ICondition::Check;
    // Gap left under the capsule so that the floor the character stands on is not a hit.
    static constexpr float OFFSET = 0.01f;
    // The most overlap hits that one check looks at.
    static constexpr int BUFFER = 50;
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    float height = 1;
    float radius = 0.3f;
    // All bits set, so every layer is tested until this is narrowed.
    int layerMask = ~0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("height", height);
        v("radius", radius);
        v("layerMask", layerMask);
    }
    bool Check(engine::GameObject* target) override;
};

class ConditionCharacterProperty : public Core::ICondition {
    ENGINE_OBJECT(ConditionCharacterProperty, Core::ICondition)
public:
    using ICondition::Check;
    enum class CharacterProperty {
        IsControllable = 0,
        IsIdle = 1,
        IsWalking = 2,
        IsRunning = 3,
        IsGrounded = 4,
        IsOnAir = 5,
        CanRun = 6,
        CanJump = 7
    };
    // Left at TargetCharacter's own default, where the other classes here ask for Player.
    Core::TargetCharacter target;
    CharacterProperty property = CharacterProperty::IsIdle;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("property", property);
    }
    bool Check(engine::GameObject* target) override;
};

class IgniterCharacterStep : public Core::Igniter {
    ENGINE_OBJECT(IgniterCharacterStep, Core::Igniter)
public:
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    CharacterLocomotion::STEP step = CharacterLocomotion::STEP::Any;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("step", step);
    }
    void Start() override;
    void OnDestroy() override;
    void OnStep(CharacterLocomotion::STEP s);

private:
    // Together with the igniter's address this identifies the listener, so adding and removing
    // must use the same key.
    static constexpr const char* LISTENER_KEY = "step-igniter";
    // The character subscribed to in Start, empty when none was found.
    engine::Ref<Character> listened_;
};

}  // namespace Orvane::Characters
