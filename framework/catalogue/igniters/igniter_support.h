// What the catalogue's igniters share: writing their store fields without letting a variable
// of the wrong kind escape as an exception, the collider filters, and the body that trigger
// volumes need to be reported at all.
#pragma once

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/value.h"
#include "engine/physics/collider.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core::IgniterSupport {

// A store whose variable holds another kind logs an error naming the igniter and the field.
void WriteStore(const Orvane::Variables::VariableProperty& store, const engine::Value& value,
                engine::GameObject* invoker, const engine::Component& igniter, std::string_view field);

// Unset matches every object; set, only its collider's object (nothing once it is destroyed).
bool MatchesCollider(const engine::Ref<engine::Collider>& filter, const engine::GameObject* other);

// An empty tag matches every object.
bool MatchesTag(std::string_view tag, const engine::GameObject* other);

// The object carries exactly this tag: every object has one ("Untagged" by default), so an
// empty tag matches none.
bool CarriesTag(std::string_view tag, const engine::GameObject* other);

// Adds a kinematic body unless the object, or a body it belongs to, already has one, or it is
// a character controller: the engine reports a volume only when one side has a body.
void EnsureKinematicBody(engine::GameObject* go);

}  // namespace Orvane::Core::IgniterSupport
