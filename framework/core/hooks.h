// Hooks mark the scene objects that every script must find: the player and the main camera.
// The last created hook of a type is its Instance; components on it are looked up once.
#pragma once

#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Orvane::Core {

template <class T> class IHook : public engine::Behaviour {
public:
    using Super = engine::Behaviour;
    static const engine::TypeInfo& StaticType() {
        static engine::TypeInfo info = engine::TypeInfo::Make<IHook<T>>("Orvane.Core.IHook", nullptr);
        return info;
    }
    const engine::TypeInfo& GetType() const override { return StaticType(); }

    static constexpr const char* ERR_NOCOMP = "Component of type {0} could not be found in object {1}";

    // The hook created last; none once it is destroyed.
    static T* Instance() { return instance.Get(); }

    // Cache of components found on the hook's object, by type.
    std::unordered_map<size_t, engine::Ref<engine::Component>> components;

    // The C on the hook's object, or none (looked for again on the next call).
    template <class C> C* Get() {
        const size_t key = typeid(C).hash_code();
        if (auto it = components.find(key); it != components.end()) {
            if (engine::Component* cached = it->second.Get()) return static_cast<C*>(cached);
            components.erase(it);  // the cached one was destroyed: look again
        }
        C* found = gameObject() ? gameObject()->template GetComponent<C>() : nullptr;
        if (found) components.emplace(key, engine::Ref<engine::Component>(found));
        return found;
    }

    void Awake() override {
        instance = static_cast<T*>(this);
        components.clear();
    }

protected:
    IHook() = default;

private:
    static inline engine::Ref<T> instance;
};

// On the player character's object.
class HookPlayer : public IHook<HookPlayer> {
    ENGINE_OBJECT(HookPlayer, IHook<HookPlayer>)
};

// On the main camera's object.
class HookCamera : public IHook<HookCamera> {
    ENGINE_OBJECT(HookCamera, IHook<HookCamera>)
};

}  // namespace Orvane::Core
