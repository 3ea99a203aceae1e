// Shared pieces of the igniter catalogue.
#include "framework/catalogue/igniters/igniter_support.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"

namespace Orvane::Core::IgniterSupport {

// Small stateless helpers that the igniters call around a firing. One writes a value into a
// variable and turns a failed cast into a logged error, so the caller carries on to its trigger;
// three test an object against a collider or tag filter; the last makes sure an object can take
// part in volume reports.
void WriteStore(const Orvane::Variables::VariableProperty& store, const engine::Value& value,
                engine::GameObject* invoker, const engine::Component& igniter, std::string_view field) {
    try {
        store.Set(value, invoker);
    } catch (const engine::InvalidCastError& error) {
        // The owner may be null, in which case the message shows "?" for its name.
        const engine::GameObject* owner = igniter.gameObject();
        engine::Debug::LogError(std::string(igniter.GetType().Name()) + " on '" +
                                    (owner ? owner->name : std::string("?")) + "': " + std::string(field) + " '" +
                                    store.GetVariableID() + "' cannot hold the value: " + error.what(),
                                &igniter);
    }
}

bool MatchesCollider(const engine::Ref<engine::Collider>& filter, const engine::GameObject* other) {
    if (!filter.IsSet()) return true;
    // A filter that was set but no longer resolves gives null and fails, rather than falling back
    // to matching everything.
    const engine::Collider* collider = filter.Get();
    return collider && other && collider->gameObject() == other;
}

bool MatchesTag(std::string_view tag, const engine::GameObject* other) {
    return other && (tag.empty() || other->CompareTag(tag));
}

bool CarriesTag(std::string_view tag, const engine::GameObject* other) { return other && other->CompareTag(tag); }

void EnsureKinematicBody(engine::GameObject* go) {
    if (!go || go->GetComponent<engine::CharacterController>()) return;
    // The walk starts at the object itself and climbs to the root, so a body on a grandparent is
    // enough to stop here.
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<engine::Rigidbody>()) return;
    if (auto* body = go->AddComponent<engine::Rigidbody>()) {
        // Kinematic and without gravity, so that the added body does not make the object fall or
        // react to forces.
        body->isKinematic = true;
        body->useGravity = false;
    }
}

}  // namespace Orvane::Core::IgniterSupport
