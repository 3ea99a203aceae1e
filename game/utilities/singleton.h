// Kivo's singleton bases. Singleton<T>::Instance() finds the first T in the loaded scenes and
// keeps it; SingletonPersist<T> also keeps its object across scene loads and removes the
// objects of later copies.
#pragma once

#include <mutex>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/utilities/kivo_behaviour.h"

namespace Kivo {

template <class T> class Singleton : public KivoBehaviour {
public:
    using Super = KivoBehaviour;
    static const engine::TypeInfo& StaticType() {
        static engine::TypeInfo info = engine::TypeInfo::Make<Singleton<T>>("Kivo.Singleton", nullptr);
        return info;
    }
    const engine::TypeInfo& GetType() const override { return StaticType(); }

    // The stored instance, or else the first live T of the loaded scenes (then stored); none
    // when there is none.
    static T* Instance() {
        if (T* stored = instance_.Get()) return stored;
        T* found = engine::FindObjectOfType<T>();
        instance_ = found;
        return found;
    }

protected:
    Singleton() = default;

private:
    static inline engine::Ref<T> instance_;
};

template <class T> class SingletonPersist : public KivoBehaviour {
public:
    using Super = KivoBehaviour;
    static const engine::TypeInfo& StaticType() {
        static engine::TypeInfo info = engine::TypeInfo::Make<SingletonPersist<T>>("Kivo.SingletonPersist", nullptr);
        return info;
    }
    const engine::TypeInfo& GetType() const override { return StaticType(); }

    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) _instance = engine::FindObjectOfType<T>();
        return _instance.Get();
    }

    // The first instance survives scene loads; the object of any later one is removed.
    void OnAwake() override {
        KivoBehaviour::OnAwake();
        T* existing = Instance();
        if (existing && existing->gameObject() != gameObject()) engine::Object::Destroy(gameObject());
        else engine::Object::DontDestroyOnLoad(gameObject());
    }

protected:
    SingletonPersist() = default;

    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
};

}  // namespace Kivo
