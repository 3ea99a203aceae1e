// Component types by name, for the catalogue actions.
#include "framework/catalogue/component_lookup.h"

#include <string>

#include "engine/core/component.h"

namespace Orvane::Core {

// Turns a type name from action data into a component type, and that type into a component on an
// object. The first match ends the search: if the prefixed name finds a type that is not a
// component, the result is null and the bare name is not tried.
const engine::TypeInfo* FindComponentType(std::string_view name) {
    if (name.empty()) return nullptr;
    const engine::TypeInfo* type = engine::TypeRegistry::Find("Orvane.Core." + std::string(name));
    if (!type) type = engine::TypeRegistry::Find(name);
    return type && type->IsComponent() ? type : nullptr;
}

engine::Component* FindComponentByName(const engine::GameObject* object, std::string_view name) {
    if (!object) return nullptr;
    const engine::TypeInfo* type = FindComponentType(name);
    return type ? object->GetComponent(*type) : nullptr;
}

}  // namespace Orvane::Core
