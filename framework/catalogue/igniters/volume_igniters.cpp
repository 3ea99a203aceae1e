// The trigger-volume igniters.
#include "framework/catalogue/igniters/volume_igniters.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "framework/catalogue/igniters/igniter_support.h"
#include "framework/core/hooks.h"
#include "framework/core/trigger.h"  // the trigger field needs the whole type

namespace Orvane::Core {

// Turns the engine's volume callbacks into trigger runs, with the object that entered, left or
// stayed as target. The base class supplies the body set-up, the player test and the enabled test;
// the derived classes add a filter by player, collider or tag. Simple variants decide within one
// callback, while the key and timeout variants record the entry in one callback and act in a later
// one. That record is kept up even while the igniter is disabled, and only the firing is held
// back.
ENGINE_DEFINE_TYPE(VolumeIgniter, "Orvane.Core.VolumeIgniter") {}
ENGINE_DEFINE_TYPE(IgniterPlayerEnter, "Orvane.Core.IgniterPlayerEnter") {}
ENGINE_DEFINE_TYPE(IgniterPlayerExit, "Orvane.Core.IgniterPlayerExit") {}
ENGINE_DEFINE_TYPE(IgniterPlayerEnterPressKey, "Orvane.Core.IgniterPlayerEnterPressKey") {}
ENGINE_DEFINE_TYPE(IgniterPlayerStayTimeout, "Orvane.Core.IgniterPlayerStayTimeout") {}
ENGINE_DEFINE_TYPE(IgniterTriggerEnter, "Orvane.Core.IgniterTriggerEnter") {}
ENGINE_DEFINE_TYPE(IgniterTriggerEnterTag, "Orvane.Core.IgniterTriggerEnterTag") {}
ENGINE_DEFINE_TYPE(IgniterTriggerExit, "Orvane.Core.IgniterTriggerExit") {}
ENGINE_DEFINE_TYPE(IgniterTriggerExitTag, "Orvane.Core.IgniterTriggerExitTag") {}
ENGINE_DEFINE_TYPE(IgniterTriggerStayTimeout, "Orvane.Core.IgniterTriggerStayTimeout") {}

using IgniterSupport::MatchesCollider;
using IgniterSupport::MatchesTag;
using IgniterSupport::WriteStore;

// ---- base -----------------------------------------------------------------------------------

void VolumeIgniter::Start() { IgniterSupport::EnsureKinematicBody(gameObject()); }

// Returns the object of the collider itself, so callers can use one result both as the player test
// and as the trigger's target.
engine::GameObject* VolumeIgniter::PlayerObjectOf(const engine::Collider& collider) const {
    return IsColliderPlayer(&collider) ? collider.gameObject() : nullptr;
}

// ---- player ---------------------------------------------------------------------------------

void IgniterPlayerEnter::OnTriggerEnter(engine::Collider& other) {
    if (engine::GameObject* player = PlayerObjectOf(other); player && Listening()) ExecuteTrigger(player);
}

void IgniterPlayerExit::OnTriggerExit(engine::Collider& other) {
    if (engine::GameObject* player = PlayerObjectOf(other); player && Listening()) ExecuteTrigger(player);
}

void IgniterPlayerEnterPressKey::OnTriggerEnter(engine::Collider& other) {
    // No enabled test here: if the player enters while the igniter is disabled, the flag is
    // already right when it is enabled again.
    if (PlayerObjectOf(other)) playerInside = true;
}

void IgniterPlayerEnterPressKey::OnTriggerExit(engine::Collider& other) {
    if (PlayerObjectOf(other)) playerInside = false;
}

void IgniterPlayerEnterPressKey::Update() {
    // GetKeyDown holds only on the frame the key goes down, so a key already held on entry does
    // nothing until it is pressed again.
    if (!playerInside || !engine::Input::GetKeyDown(keyCode)) return;
    // No collider is at hand in Update, so the target comes from the player hook. Without a hook
    // nothing fires.
    if (HookPlayer* player = HookPlayer::Instance()) ExecuteTrigger(player->gameObject());
}

void IgniterPlayerStayTimeout::OnTriggerEnter(engine::Collider& other) {
    if (!PlayerObjectOf(other)) return;
    // Entering restarts the clock and re-arms the igniter, whatever happened in the previous stay.
    startTime = engine::Time::time();
    hasBeenExecuted = false;
}

void IgniterPlayerStayTimeout::OnTriggerStay(engine::Collider& other) {
    engine::GameObject* player = PlayerObjectOf(other);
    if (!player || hasBeenExecuted || !Listening()) return;
    // Strictly later than the limit: entering at 4.0 with duration 2 does not fire at 6.0, but at
    // the first stay report after it.
    if (startTime + duration < engine::Time::time()) {
        // Set before firing, so that later stay reports do not fire again until a new entry clears
        // it.
        hasBeenExecuted = true;
        ExecuteTrigger(player);
    }
}

void IgniterPlayerStayTimeout::OnTriggerExit(engine::Collider& other) {
    // Only the clock moves on exit. hasBeenExecuted is left alone, since the next entry resets it.
    if (PlayerObjectOf(other)) startTime = engine::Time::time();
}

// ---- any collider ---------------------------------------------------------------------------

void IgniterTriggerEnter::OnTriggerEnter(engine::Collider& other) {
    if (!Listening()) return;
    engine::GameObject* go = other.gameObject();
    // The igniter's own object is the context for both store writes, whereas the trigger's target
    // is the object that entered.
    WriteStore(storeSelf, engine::Value(gameObject()), gameObject(), *this, "storeSelf");
    WriteStore(storeCollider, engine::Value(go), gameObject(), *this, "storeCollider");
    // The filter limits only the firing. An object that fails it has already replaced the contents
    // of both stores.
    if (MatchesCollider(otherCollider, go)) ExecuteTrigger(go);
}

void IgniterTriggerEnterTag::OnTriggerEnter(engine::Collider& other) {
    if (!Listening()) return;
    engine::GameObject* go = other.gameObject();
    WriteStore(storeSelf, engine::Value(gameObject()), gameObject(), *this, "storeSelf");
    WriteStore(storeCollider, engine::Value(go), gameObject(), *this, "storeCollider");
    // CarriesTag and not MatchesTag: the latter would let an empty tag match every object.
    if (IgniterSupport::CarriesTag(objectWithTag, go)) ExecuteTrigger(go);
}

void IgniterTriggerExit::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    // Filtering comes before the stores here, so they keep the last object that really fired the
    // trigger.
    if (!Listening() || !MatchesCollider(otherCollider, go)) return;
    WriteStore(storeSelf, engine::Value(gameObject()), gameObject(), *this, "storeSelf");
    WriteStore(storeCollider, engine::Value(go), gameObject(), *this, "storeCollider");
    ExecuteTrigger(go);
}

void IgniterTriggerExitTag::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    // With an empty objectWithTag this passes every object that leaves.
    if (!Listening() || !MatchesTag(objectWithTag, go)) return;
    WriteStore(storeSelf, engine::Value(gameObject()), gameObject(), *this, "storeSelf");
    WriteStore(storeCollider, engine::Value(go), gameObject(), *this, "storeCollider");
    ExecuteTrigger(go);
}

void IgniterTriggerStayTimeout::OnTriggerEnter(engine::Collider& other) {
    if (!MatchesCollider(otherCollider, other.gameObject())) return;
    // One clock and one flag serve all matching colliders. With otherCollider unset, an object
    // entering at 5.0 restarts a wait that another began at 4.0.
    startTime = engine::Time::time();
    hasBeenExecuted = false;
}

void IgniterTriggerStayTimeout::OnTriggerStay(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    // Stay reports arrive for other colliders too, so the filter is applied again here and not
    // just on entry.
    if (hasBeenExecuted || !Listening() || !MatchesCollider(otherCollider, go)) return;
    if (startTime + duration < engine::Time::time()) {
        hasBeenExecuted = true;
        // Both stores are filled before the trigger runs, so its actions see the object that
        // completed the stay.
        WriteStore(storeSelf, engine::Value(gameObject()), gameObject(), *this, "storeSelf");
        WriteStore(storeCollider, engine::Value(go), gameObject(), *this, "storeCollider");
        ExecuteTrigger(go);
    }
}

void IgniterTriggerStayTimeout::OnTriggerExit(engine::Collider& other) {
    // Objects outside the filter must not touch the clock, or their leaving would prolong the wait
    // of the chosen one.
    if (MatchesCollider(otherCollider, other.gameObject())) startTime = engine::Time::time();
}

}  // namespace Orvane::Core
