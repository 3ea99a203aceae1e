// Copies of objects and templates: the whole hierarchy with every component, references into
// the copy remapped to the copy's own objects and components, references outside kept.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

#include <unordered_map>

namespace engine {

// The copy goes into the active scene (or the parent's scene) and, when active, has had Awake
// and OnEnable when the call returns. The root's name gets "(Clone)".
GameObject* Instantiate(GameObject* original);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation);
GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent);

// Copies the component's object and answers the copy's matching component.
template <class T> T* Instantiate(T* component) {
    static_assert(std::is_base_of_v<Component, T>, "Instantiate<T> takes a component");
    if (!component) return nullptr;
    GameObject* copy = Instantiate(component->gameObject());
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// Copies the whole hierarchy that `member` (a game object or a component) belongs to, from its
// root down, and answers the copy's counterpart of `member`: how a reference into a template
// ({"asset": path, "ref": id}) is run on a fresh copy. None when nothing could be copied.
Object* InstantiateContaining(Object* member);
template <class T> T* InstantiateContaining(T* member) {
    return dynamic_cast<T*>(InstantiateContaining(static_cast<Object*>(member)));
}

// Copies the reflected fields of one object into another of the same type, remapping object
// references through `remap` (a reference to a key becomes its value).
void CopyFields(Object& destination, Object& source, const std::unordered_map<const Object*, Object*>& remap);

}  // namespace engine
