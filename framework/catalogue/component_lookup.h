// Component types named in action data: looked up in the framework first ("Orvane.Core.X"),
// then as given (a full name, or a bare name that is unique).
#pragma once

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

namespace Orvane::Core {

// None for an empty or unknown name, or a type that is not a component.
const engine::TypeInfo* FindComponentType(std::string_view name);
// The first live component of that type on the object; none when either is missing.
engine::Component* FindComponentByName(const engine::GameObject* object, std::string_view name);

}  // namespace Orvane::Core
