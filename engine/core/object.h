// The root of everything that can be destroyed, weak references (Ref) that read as none once
// their object is destroyed, and the intrusive strong pointer (ObjectPtr) that owners and
// running routines hold so that memory outlives destruction while someone still uses it.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

class TypeInfo;
class Object;

// Slot table behind Ref: a slot holds a live object and a generation that destruction bumps,
// so a stale Ref looks up as none and slots can be reused without aliasing.
class ObjectRegistry {
public:
    static Object* Lookup(uint32_t slot, uint32_t generation) noexcept;
    static int LiveCount() noexcept;

private:
    friend class Object;
    static void Register(Object* obj);
    static void Unregister(Object* obj);
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    // Field reflection: derived types list their own fields (see reflection.h).
    template <class V> void Reflect(V&) {}

    int GetInstanceID() const noexcept { return instanceId_; }
    virtual const TypeInfo& GetType() const;
    static const TypeInfo& StaticType();

    // True once the object has been destroyed: Refs to it read as none. Memory may still be
    // valid (a running routine keeps it), but nothing should use the object any more.
    bool IsDestroyed() const noexcept { return destroyed_; }
    bool IsDestroyQueued() const noexcept { return destroyQueued_; }
    bool IsBeingDestroyed() const noexcept { return destroying_; }

    // Deferred: the object is destroyed at the end of the current frame (or after `delay`
    // seconds of game time). Until then it still reads as alive.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

    // Intrusive reference count for ObjectPtr. Single-threaded by design.
    void AddRef() const noexcept { ++refs_; }
    void Release() const noexcept;
    uint32_t RefCount() const noexcept { return refs_; }

protected:
    // Does the destruction work of the concrete kind (callbacks, detaching from owners). Called
    // once, by the engine, while the object still reads as alive; MarkDestroyed follows.
    virtual void DestroyNow();

private:
    friend class ObjectRegistry;
    friend class Engine;
    friend class GameObject;
    friend class Component;
    template <class T> friend class Ref;
    void MarkDestroyed() noexcept;

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int instanceId_ = 0;
    mutable uint32_t refs_ = 0;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool destroying_ = false;
};

// Strong pointer: keeps an object's memory (not its aliveness) until released.
template <class T> class ObjectPtr {
public:
    ObjectPtr() noexcept = default;
    ObjectPtr(std::nullptr_t) noexcept {}
    explicit ObjectPtr(T* p) noexcept : p_(p) {
        if (p_) p_->AddRef();
    }
    ObjectPtr(const ObjectPtr& o) noexcept : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ObjectPtr(ObjectPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ObjectPtr(const ObjectPtr<U>& o) noexcept : p_(o.get()) {
        if (p_) p_->AddRef();
    }
    ~ObjectPtr() {
        if (p_) p_->Release();
    }

    ObjectPtr& operator=(ObjectPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void reset() noexcept { ObjectPtr().swap(*this); }
    void swap(ObjectPtr& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const ObjectPtr& o) const noexcept { return p_ == o.p_; }

private:
    T* p_ = nullptr;
};

template <class T, class... Args> ObjectPtr<T> MakeObject(Args&&... args) {
    return ObjectPtr<T>(new T(std::forward<Args>(args)...));
}

// Weak handle: the only way to keep a reference to an Object across frames. Never dangles.
template <class T> class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* obj) noexcept { Assign(obj); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& o) noexcept : slot_(o.slot_), generation_(o.generation_) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const ObjectPtr<U>& p) noexcept {
        Assign(p.get());
    }

    T* Get() const noexcept {
        // Objects are created as their concrete type, so the stored Object* converts back.
        return static_cast<T*>(ObjectRegistry::Lookup(slot_, generation_));
    }
    T* operator->() const noexcept { return Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    // Identity: two refs are equal when they name the same object (alive or not).
    bool operator==(const Ref& o) const noexcept { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }
    bool SameObject(const Object* obj) const noexcept {
        return obj ? slot_ == obj->slot_ && generation_ == obj->generation_ : slot_ == 0;
    }
    bool IsSet() const noexcept { return slot_ != 0; }  // was set to an object, alive or not

    // Checked downcast; none when the object is gone or is not a U.
    template <class U> Ref<U> As() const noexcept { return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(Get()))); }

    void Reset() noexcept { slot_ = generation_ = 0; }

private:
    template <class U> friend class Ref;
    void Assign(T* obj) noexcept {
        const Object* o = obj;
        if (o && !o->destroyed_) {
            slot_ = o->slot_;
            generation_ = o->generation_;
        }
    }
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// True when the pointer is set and its object has not been destroyed.
inline bool IsAlive(const Object* obj) noexcept { return obj && !obj->IsDestroyed(); }

}  // namespace engine
