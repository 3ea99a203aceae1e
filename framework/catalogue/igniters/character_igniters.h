// Igniters fired by a character's jumps and landings. Before their first frame they resolve the
// character (with their own object as invoker) and listen to it; they stop listening when they
// are destroyed, so a character that outlives their scene never calls them.
#pragma once

#include "engine/core/component.h"
#include "framework/catalogue/igniters/character_events.h"
#include "framework/catalogue/target_character.h"
#include "framework/core/igniter.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

class CharacterIgniter : public Igniter {
    ENGINE_OBJECT(CharacterIgniter, Igniter)
public:
    TargetCharacter character{TargetCharacter::Target::Player};

    void Start() override;
    void OnDestroy() override;

    // The character listened to, or none.
    engine::Component* listenedCharacter() const { return listened_.Get(); }

protected:
    CharacterIgniter() = default;
    virtual void Listen(ICharacterEvents& events) = 0;
    virtual void StopListening(ICharacterEvents& events) = 0;
    static constexpr const char* LISTENER_KEY = "character-igniter";

private:
    engine::Ref<engine::Component> listened_;
};

// Fires on every jump when jumpChain is negative, else on the jump with that chain number.
class IgniterOnJump : public CharacterIgniter {
    ENGINE_OBJECT(IgniterOnJump, CharacterIgniter)
public:
    int jumpChain = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("jumpChain", jumpChain);
    }

    void OnJump(int chain);

protected:
    void Listen(ICharacterEvents& events) override;
    void StopListening(ICharacterEvents& events) override;
};

// Stores the vertical speed of the landing (with the character's object as invoker), then fires.
class IgniterOnLand : public CharacterIgniter {
    ENGINE_OBJECT(IgniterOnLand, CharacterIgniter)
public:
    Orvane::Variables::VariableProperty storeVerticalSpeed;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("storeVerticalSpeed", storeVerticalSpeed);
    }

    void OnLand(float verticalSpeed);

protected:
    void Listen(ICharacterEvents& events) override;
    void StopListening(ICharacterEvents& events) override;
};

}  // namespace Orvane::Core
