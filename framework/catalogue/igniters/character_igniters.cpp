// The jump and landing igniters.
#include "framework/catalogue/igniters/character_igniters.h"

#include "framework/catalogue/igniters/igniter_support.h"
#include "framework/core/trigger.h"  // the trigger field needs the whole type

namespace Orvane::Core {

// Connects igniters to a character's jump and landing events. The base class finds the character
// in Start, remembers it and lets the subclass subscribe through Listen; OnDestroy undoes this
// through StopListening with the same key. The handlers then fire with the character's object, not
// the igniter's own.
ENGINE_DEFINE_TYPE(CharacterIgniter, "Orvane.Core.CharacterIgniter") {}
ENGINE_DEFINE_TYPE(IgniterOnJump, "Orvane.Core.IgniterOnJump") {}
ENGINE_DEFINE_TYPE(IgniterOnLand, "Orvane.Core.IgniterOnLand") {}

void CharacterIgniter::Start() {
    engine::Component* found = character.GetCharacter(gameObject());
    // Gives null both when no character was found and when the component lacks these events; the
    // igniter then stays unsubscribed.
    auto* events = dynamic_cast<ICharacterEvents*>(found);
    if (!events) return;
    listened_ = found;
    Listen(*events);
}

void CharacterIgniter::OnDestroy() {
    // At quit everything goes at once; the character may already be gone.
    if (isExitingApplication) return;
    // Casting again from the stored component means no separate events pointer is kept that could
    // outlive the character.
    if (auto* events = dynamic_cast<ICharacterEvents*>(listened_.Get())) StopListening(*events);
    listened_ = nullptr;
}

void IgniterOnJump::Listen(ICharacterEvents& events) {
    events.onJump().AddListener(this, LISTENER_KEY, [this](int chain) { OnJump(chain); });
}

void IgniterOnJump::StopListening(ICharacterEvents& events) { events.onJump().RemoveListener(this, LISTENER_KEY); }

void IgniterOnJump::OnJump(int chain) {
    engine::Component* c = listenedCharacter();
    // The event calls this handler directly, whether or not the igniter is enabled, so the test
    // has to be made here.
    if (!c || !isActiveAndEnabled()) return;
    if (jumpChain < 0 || jumpChain == chain) ExecuteTrigger(c->gameObject());
}

void IgniterOnLand::Listen(ICharacterEvents& events) {
    events.onLand().AddListener(this, LISTENER_KEY, [this](float speed) { OnLand(speed); });
}

void IgniterOnLand::StopListening(ICharacterEvents& events) { events.onLand().RemoveListener(this, LISTENER_KEY); }

void IgniterOnLand::OnLand(float verticalSpeed) {
    engine::Component* c = listenedCharacter();
    if (!c || !isActiveAndEnabled()) return;
    engine::GameObject* go = c->gameObject();
    // Stored before firing, so that whatever the trigger starts can already read this landing's
    // speed.
    IgniterSupport::WriteStore(storeVerticalSpeed, engine::Value(verticalSpeed), go, *this, "storeVerticalSpeed");
    ExecuteTrigger(go);
}

}  // namespace Orvane::Core
