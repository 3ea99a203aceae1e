// Scene objects: a name, a tag, a layer, an active flag, a Transform and components.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
    ENGINE_OBJECT(GameObject, Object)
public:
    // Creates an active object with a Transform at the root of the active scene.
    static GameObject* Create(std::string_view name = "GameObject");
    // Creates an object in a given scene (scene loading builds objects inactive-at-birth: see Engine).
    static GameObject* CreateIn(Scene* scene, std::string_view name, bool active = true);

    ~GameObject() override;

    Transform* transform() const noexcept { return transform_; }
    Scene* scene() const noexcept { return scene_; }

    const std::string& tag() const noexcept { return tag_; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }
    int layer = 0;
    // Marks geometry that the navigation mesh is built from when its scene loads.
    bool navigationStatic = false;

    void SetActive(bool value);
    bool activeSelf() const noexcept { return activeSelf_; }
    bool activeInHierarchy() const noexcept { return activeInHierarchy_; }

    template <class T> T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    // Adds a component that was created elsewhere (scene loading, copies). Takes ownership.
    Component* AttachComponent(Component* component, uint32_t callbacks);

    template <class T> T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<ObjectPtr<Component>>& components() const noexcept { return components_; }

    // Only active objects; a name with "/" is a path from a root object.
    static GameObject* Find(std::string_view name);
    // Tag lookups use the engine's tag index, not a scan of every object. Active objects only.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // All objects with the tag, active or not, in the index's order (no copy).
    static const std::vector<GameObject*>& TaggedObjects(std::string_view tag);

    // Moves a root object, with its hierarchy, into another loaded scene.
    void MoveToScene(Scene* scene);

    void SendMessage(std::string_view method, const Value& arg = Value(),
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view method, const Value& arg = Value(),
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, const Value& arg = Value(),
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

protected:
    void DestroyNow() override;

private:
    // The destruction of this object alone, once its children are gone.
    void DestroySelf();

    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class Component;
    GameObject() = default;

    // Calls the method on every behaviour of this object that has it; counts receivers.
    int Deliver(std::string_view method, const Value& arg, bool hasArg);
    void UpdateActiveInHierarchy(bool parentActive);
    void RemoveComponent(Component* c);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int tagSlot_ = -1;
    int sceneIndex_ = -1;
    int rootIndex_ = -1;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::vector<ObjectPtr<Component>> components_;
};

// ---- templates -------------------------------------------------------------------------

template <class T> T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    return static_cast<T*>(AttachComponent(new T(), detail::CallbackMaskOf<T>()));
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = detail::As<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = detail::As<T>(c.get())) out.push_back(t);
    return out;
}

}  // namespace engine

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (Transform* child : transform_->children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Components of a type over the loaded scenes (the persistent one included), in scene order
// and then creation order. Active objects only unless asked otherwise.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine* engine = Engine::Current();
    if (!engine) return out;
    for (Scene* scene : engine->LoadedScenes())
        for (GameObject* go : scene->GetAllGameObjects()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if constexpr (std::is_same_v<T, GameObject>) {
                out.push_back(go);
            } else {
                for (const auto& c : go->components())
                    if (!c->IsDestroyed())
                        if (auto* t = detail::As<T>(c.get())) out.push_back(t);
            }
        }
    return out;
}

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (Scene* scene : engine->LoadedScenes())
        for (GameObject* go : scene->GetAllGameObjects()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if constexpr (std::is_same_v<T, GameObject>) {
                return go;
            } else {
                for (const auto& c : go->components())
                    if (!c->IsDestroyed())
                        if (auto* t = detail::As<T>(c.get())) return t;
            }
        }
    return nullptr;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
