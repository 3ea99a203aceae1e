// Components live on game objects; behaviours add the enabled flag, the lifecycle callbacks,
// routines and calls by name (Invoke, SendMessage).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Scheduler;
struct RoutineTask;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
    ENGINE_OBJECT(Component, Object)
public:
    GameObject* gameObject() const noexcept { return gameObject_; }
    // Null when the component has no game object.
    Transform* transform() const noexcept;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    void SendMessage(std::string_view method, const Value& arg = Value(),
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view method, const Value& arg = Value(),
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Called by the scene loader (never for templates or copies) before the object wakes, with
    // a text that names this component in its scene file and stays the same from run to run:
    // "SCENE:OBJECT-ID:COMPONENT-ID", or "SCENE:OBJECT-ID:TYPE#N" for a component without an id.
    virtual void OnSceneIdentity(const std::string& identity) { (void)identity; }

protected:
    // Refuses to destroy a Transform on its own; otherwise runs OnComponentDestroy, marks the
    // component destroyed and takes it off its object.
    void DestroyNow() override;
    // Called by DestroyNow before the component leaves its object.
    virtual void OnComponentDestroy() {}

protected:
    // Not owning, and null while the component is unattached, so the members that use it test it
    // first.
    GameObject* gameObject_ = nullptr;

private:
    friend class GameObject;
    friend class Engine;
};

// Adds state that decides which callbacks run: enabled_ is the behaviour's own switch, while
// activeEnabled_ records whether OnEnable is in force. The two differ when an enabled behaviour
// sits on an inactive object.
class Behaviour : public Component {
    ENGINE_OBJECT(Behaviour, Component)
public:
    ~Behaviour() override;

    bool enabled() const noexcept { return enabled_; }
    // Calls OnEnable or OnDisable at once when the object is active and Awake has run; otherwise
    // it only stores the flag. Setting the current value again does nothing.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const noexcept { return activeEnabled_; }

    // Lifecycle. Public so that the engine can tell at compile time which types override the
    // per-frame ones: a type that does not override Update is never visited for it.
    virtual void Awake() {}
    // Paired with OnDisable, which also runs on destruction if the behaviour is still active, so
    // what is acquired here can be released there.
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Runs the routine's first step at once. Refused (with an error) while the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    // Ignores an empty handle and a routine hosted by another behaviour.
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // The method is found by its registered name; an unknown name logs an error and schedules
    // nothing.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    bool hasAwoken() const noexcept { return awoken_; }
    bool hasStarted() const noexcept { return started_; }

protected:
    void OnComponentDestroy() override;

private:
    friend class GameObject;
    friend class Engine;
    friend class Scheduler;

    bool enabled_ = true;
    // Gates both SetEnabled's callbacks and OnDestroy.
    bool awoken_ = false;
    bool activeEnabled_ = false;  // OnEnable called and not yet OnDisable
    // Tells SetEnabled whether re-enabling should queue Start or go straight back to updating.
    bool started_ = false;
    bool startQueued_ = false;
    bool updatable_ = false;  // started and active-and-enabled: visited by the frame lists
    uint32_t callbacks_ = 0;
    // -1 is no valid index, so it marks a slot that is in no list.
    int listIndex_[3] = {-1, -1, -1};
    std::vector<TaskPtr> routines_;
};

namespace detail {
// Non-template halves of the component queries, so that the templates need only this header.
const std::vector<ObjectPtr<Component>>* ComponentListOf(const GameObject* go);
void* FindComponentInChildren(const GameObject* go, bool includeInactive, void* (*cast)(Component*));
void* FindComponentInParent(const GameObject* go, void* (*cast)(Component*));
// Whether T names its own engine type (ENGINE_OBJECT in T itself, not only in a base).
template <class T, class = void> struct OwnsType : std::false_type {};
template <class T> struct OwnsType<T, std::void_t<typename T::ThisType>> : std::is_same<typename T::ThisType, T> {};

// A component as a T: by the engine's type id where T has one (dynamic_cast compares type
// names level by level), else by dynamic_cast (interfaces, classes without ENGINE_OBJECT).
template <class T> T* As(Component* c) {
    if constexpr (OwnsType<T>::value && std::is_base_of_v<Component, T>)
        return c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}
template <class T> void* CastTo(Component* c) { return As<T>(c); }
}  // namespace detail

template <class T> T* Component::GetComponent() const {
    if (auto* list = detail::ComponentListOf(gameObject_))
        for (const auto& c : *list)
            if (!c->IsDestroyed())
                if (auto* t = detail::As<T>(c.get())) return t;
    return nullptr;
}
template <class T> std::vector<T*> Component::GetComponents() const {
    std::vector<T*> out;
    if (auto* list = detail::ComponentListOf(gameObject_))
        for (const auto& c : *list)
            if (!c->IsDestroyed())
                if (auto* t = detail::As<T>(c.get())) out.push_back(t);
    return out;
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return static_cast<T*>(detail::FindComponentInChildren(gameObject_, includeInactive, &detail::CastTo<T>));
}
template <class T> T* Component::GetComponentInParent() const {
    return static_cast<T*>(detail::FindComponentInParent(gameObject_, &detail::CastTo<T>));
}

namespace detail {
template <class T> constexpr uint32_t CallbackMaskOf() {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        uint32_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= CALLBACK_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= CALLBACK_LATE_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= CALLBACK_FIXED_UPDATE;
        return m;
    } else {
        return 0;
    }
}
}  // namespace detail

template <class T> TypeInfo TypeInfo::Make(const char* fullName, void (*describe)(TypeBuilderBase&)) {
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_same_v<T, Object>) base = &T::Super::StaticType();
    TypeInfo info(fullName, base);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create_ = []() -> Object* { return new T(); };
    info.isComponent_ = std::is_base_of_v<Component, T>;
    info.callbacks_ = detail::CallbackMaskOf<T>();
    info.reflect = [](Object& o, FieldVisitor& v) { static_cast<T&>(o).Reflect(v); };
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    TypeBuilder<T> builder(info);
    if (describe) describe(builder);
    return info;
}

}  // namespace engine
