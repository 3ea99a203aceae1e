// Runtime type information for Objects: full dotted names, base types, factories, the
// methods that may be called by name, and the per-frame callbacks a type overrides.
// A type declares ENGINE_OBJECT(Type, Base) in its class and ENGINE_DEFINE_TYPE in its .cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace engine {

class FieldVisitor;
class Behaviour;

// Per-frame callbacks; only types that override them are visited each frame.
enum CallbackBits : uint32_t {
    CALLBACK_UPDATE = 1u << 0,
    CALLBACK_LATE_UPDATE = 1u << 1,
    CALLBACK_FIXED_UPDATE = 1u << 2,
};

struct MethodInfo {
    std::string name;
    int arity = 0;  // 0 or 1
    // Calls the method; a routine method is started on the receiving behaviour.
    std::function<void(Object&, const Value&)> invoke;
};

class TypeInfo {
public:
    TypeInfo(std::string fullName, const TypeInfo* base);

    const std::string& FullName() const noexcept { return fullName_; }
    const std::string& Name() const noexcept { return name_; }  // the bare class name
    const TypeInfo* Base() const noexcept { return base_; }
    bool IsA(const TypeInfo& other) const noexcept;
    bool IsAbstract() const noexcept { return create_ == nullptr; }
    bool IsComponent() const noexcept { return isComponent_; }

    // A new object of this type (reference count 0: wrap it in an ObjectPtr or attach it).
    Object* Create() const { return create_ ? create_() : nullptr; }
    uint32_t Callbacks() const noexcept { return callbacks_; }

    // Looks the method up on this type and its bases.
    const MethodInfo* FindMethod(std::string_view name) const;
    const std::map<std::string, MethodInfo, std::less<>>& Methods() const noexcept { return methods_; }
    void AddMethod(MethodInfo method);

    // Field reflection, when the type has a Reflect(visitor) member.
    void (*reflect)(Object&, FieldVisitor&) = nullptr;
    // The language's own answer to "is this object one of these", which IsA must agree with.
    bool (*isInstance)(const Object*) = nullptr;

    // Defined in component.h, which the .cpp that defines a type includes.
    template <class T> static TypeInfo Make(const char* fullName, void (*describe)(class TypeBuilderBase&));

private:
    template <class T> friend class TypeBuilder;
    std::string fullName_;
    std::string name_;
    const TypeInfo* base_;
    Object* (*create_)() = nullptr;
    uint32_t callbacks_ = 0;
    bool isComponent_ = false;
    std::map<std::string, MethodInfo, std::less<>> methods_;
};

// Every defined type, by full dotted name and by bare name when that is unique.
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    // Full name first; else the bare name when exactly one type has it. `error` (when given)
    // receives why nothing was found ("unknown type", "ambiguous ...").
    static const TypeInfo* Find(std::string_view name, std::string* error = nullptr);
    static std::vector<const TypeInfo*> All();
};

struct TypeAutoRegister {
    explicit TypeAutoRegister(const TypeInfo& (*get)()) { TypeRegistry::Register(get()); }
};

// Starts a routine on a behaviour (calling a routine method by name starts it).
void StartRoutineOn(Object& receiver, Routine routine);

class TypeBuilderBase {
public:
    explicit TypeBuilderBase(TypeInfo& info) : info_(info) {}

protected:
    TypeInfo& info_;
};

template <class T> class TypeBuilder : public TypeBuilderBase {
public:
    using TypeBuilderBase::TypeBuilderBase;

    template <class R> TypeBuilder& Method(std::string name, R (T::*fn)()) {
        info_.AddMethod({name, 0, [fn](Object& o, const Value&) { Call(static_cast<T&>(o), fn); }});
        return *this;
    }
    template <class R, class A> TypeBuilder& Method(std::string name, R (T::*fn)(A)) {
        info_.AddMethod({name, 1, [fn](Object& o, const Value& arg) {
                             using Arg = std::remove_cvref_t<A>;
                             Call(static_cast<T&>(o), fn, arg.template Get<Arg>());
                         }});
        return *this;
    }

private:
    template <class F, class... Args> static void Call(T& self, F fn, Args&&... args) {
        using R = decltype((self.*fn)(std::forward<Args>(args)...));
        if constexpr (std::is_same_v<R, Routine>) StartRoutineOn(self, (self.*fn)(std::forward<Args>(args)...));
        else (self.*fn)(std::forward<Args>(args)...);
    }
};

}  // namespace engine

#define ENGINE_CAT_INNER(a, b) a##b
#define ENGINE_CAT(a, b) ENGINE_CAT_INNER(a, b)

// In the class body: declares the type's runtime information.
#define ENGINE_OBJECT(Type, Base)                                               \
public:                                                                         \
    using Super = Base;                                                         \
    using ThisType = Type;                                                      \
    static const ::engine::TypeInfo& StaticType();                              \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
                                                                                \
private:

// In a .cpp, inside the type's namespace, followed by a body that may add methods:
//   ENGINE_DEFINE_TYPE(Enemy, "Enemy") { type.Method("Die", &Enemy::Die); }
#define ENGINE_DEFINE_TYPE(Type, FullName)                                                                           \
    static void ENGINE_CAT(engineDescribe_, __LINE__)(::engine::TypeBuilder<Type> & type);                           \
    const ::engine::TypeInfo& Type::StaticType() {                                                                   \
        static ::engine::TypeInfo info = ::engine::TypeInfo::Make<Type>(FullName, [](::engine::TypeBuilderBase& b) { \
            ENGINE_CAT(engineDescribe_, __LINE__)(static_cast<::engine::TypeBuilder<Type>&>(b));                     \
        });                                                                                                          \
        return info;                                                                                                 \
    }                                                                                                                \
    static const ::engine::TypeAutoRegister ENGINE_CAT(engineRegister_, __LINE__)(&Type::StaticType);                \
    static void ENGINE_CAT(engineDescribe_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & type)
