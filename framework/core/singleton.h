// Base of the framework's services: a component found in the loaded scenes or created on the
// first request, kept across scene loads, one per concrete type.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"

namespace Orvane::Core {

namespace detail {
// Live components of the type on active objects of the loaded scenes (the persistent one
// included), in scene order, then creation order.
std::vector<engine::Component*> FindLoadedComponents(const engine::TypeInfo& type);
}  // namespace detail

template <class T> class Singleton : public engine::Behaviour {
public:
    using Super = engine::Behaviour;
    static const engine::TypeInfo& StaticType() {
        static engine::TypeInfo info = engine::TypeInfo::Make<Singleton<T>>("Orvane.Core.Singleton", nullptr);
        return info;
    }
    const engine::TypeInfo& GetType() const override { return StaticType(); }

    static inline bool SHOW_DEBUG = false;
    static constexpr const char* MSG_MULTI_INSTANCE = "[Singleton] Multiple instances of a singleton gameObject '{0}'";

    bool isExiting = false;

    // The service, found or created. None only without a running engine, or while the engine
    // quits (a service made then would outlive everything that could use it).
    static T* Instance() {
        if (T* existing = instance.Get()) return existing;
        engine::Engine* engine = engine::Engine::Current();
        if (!engine) return nullptr;
        const std::string& typeName = T::StaticType().FullName();
        std::vector<engine::Component*> found = detail::FindLoadedComponents(T::StaticType());
        if (!found.empty()) {
            T* first = static_cast<T*>(found.front());
            instance = first;
            if (found.size() > 1) DebugLogFormat(MSG_MULTI_INSTANCE, first->gameObject()->name);
            else DebugLogFormat("[Singleton] Using instance already created '{0}'", first->gameObject()->name);
            return first;
        }
        if (engine->isQuitting()) return nullptr;
        engine::GameObject* go = engine::GameObject::Create(typeName + "(singleton)");
        if (!go) return nullptr;
        // Built inactive so that instance is already set when Awake runs: a service whose Awake
        // asks for itself must not make a second one.
        go->SetActive(false);
        T* created = go->AddComponent<T>();
        instance = created;
        go->SetActive(true);
        created->OnCreate();
        if (created->ShouldNotDestroyOnLoad()) engine::Object::DontDestroyOnLoad(go);
        DebugLogFormat("[Singleton] Creating an instance of {0} with DontDestroyOnLoad", typeName);
        return created;
    }

    // The current instance without searching or creating (teardown paths).
    static T* Existing() { return instance.Get(); }

    // Does nothing: T::Instance()->WakeUp() forces the service into existence.
    void WakeUp() {}

    virtual void OnCreate() {}
    virtual bool ShouldNotDestroyOnLoad() { return true; }

    template <class... Args> static void DebugLogFormat(std::string_view content, const Args&... parameters) {
        if (SHOW_DEBUG) engine::Debug::Log(engine::Format(content, parameters...));
    }

    void OnApplicationQuit() override { isExiting = true; }

protected:
    Singleton() = default;

private:
    static inline engine::Ref<T> instance;
};

}  // namespace Orvane::Core
