// The boxed "object" of the scripting: none, bool, int, float, string, Color, Vector2, Vector3,
// Quaternion or a reference to an Object (scene objects, components and assets alike).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace engine {

// A conversion failure: reading a value as a kind it does not hold.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Value {
public:
    enum class Kind : uint8_t { None, Bool, Int, Float, String, Color, Vector2, Vector3, Quaternion, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(static_cast<float>(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(Color v) : data_(v) {}
    Value(Vector2 v) : data_(v) {}
    Value(Vector3 v) : data_(v) {}
    Value(Quaternion v) : data_(v) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(const Ref<T>& v) : data_(Ref<Object>(v)) {}
    template <class T>
    requires std::is_base_of_v<Object, T> Value(T* v)
        : data_(Ref<Object>(const_cast<Object*>(static_cast<const Object*>(v)))) {}
    // Other pointers would silently become bools.
    template <class T>
    requires(!std::is_base_of_v<Object, T>) Value(T*)
    = delete;

    Kind kind() const noexcept { return static_cast<Kind>(data_.index()); }
    // None, or an object reference whose object is gone.
    bool IsNone() const noexcept;
    bool Is(Kind k) const noexcept { return kind() == k; }

    // Strict reads: a value of another kind throws InvalidCastError. For reference kinds
    // (objects and strings) none reads as none (nullptr or an empty string).
    template <class T> T Get() const;

    // Numeric read that accepts Int and Float alike (throws for other kinds).
    float AsFloat() const;

    Object* GetObject() const;  // nullptr unless an alive object

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const char* KindName(Kind k);

private:
    [[noreturn]] void ThrowCast(const char* wanted) const;

    std::variant<std::monostate, bool, int, float, std::string, Color, Vector2, Vector3, Quaternion, Ref<Object>> data_;
};

template <class T> T Value::Get() const {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, Value>) {
        return *this;
    } else if constexpr (std::is_same_v<U, bool>) {
        if (auto* p = std::get_if<bool>(&data_)) return *p;
        ThrowCast("Bool");
    } else if constexpr (std::is_same_v<U, int>) {
        if (auto* p = std::get_if<int>(&data_)) return *p;
        ThrowCast("Int");
    } else if constexpr (std::is_same_v<U, float>) {
        if (auto* p = std::get_if<float>(&data_)) return *p;
        ThrowCast("Float");
    } else if constexpr (std::is_same_v<U, std::string>) {
        if (auto* p = std::get_if<std::string>(&data_)) return *p;
        if (kind() == Kind::None) return std::string();
        ThrowCast("String");
    } else if constexpr (std::is_same_v<U, Color>) {
        if (auto* p = std::get_if<Color>(&data_)) return *p;
        ThrowCast("Color");
    } else if constexpr (std::is_same_v<U, Vector2>) {
        if (auto* p = std::get_if<Vector2>(&data_)) return *p;
        ThrowCast("Vector2");
    } else if constexpr (std::is_same_v<U, Vector3>) {
        if (auto* p = std::get_if<Vector3>(&data_)) return *p;
        ThrowCast("Vector3");
    } else if constexpr (std::is_same_v<U, Quaternion>) {
        if (auto* p = std::get_if<Quaternion>(&data_)) return *p;
        ThrowCast("Quaternion");
    } else if constexpr (std::is_pointer_v<U> &&
                         std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<U>>>) {
        using O = std::remove_cv_t<std::remove_pointer_t<U>>;
        if (kind() == Kind::None) return nullptr;
        if (auto* p = std::get_if<Ref<Object>>(&data_)) {
            Object* obj = p->Get();
            if (!obj) return nullptr;
            if (auto* cast = dynamic_cast<O*>(obj)) return cast;
        }
        ThrowCast("an object of the wanted type");
    } else {
        static_assert(sizeof(U) == 0, "Value::Get: unsupported type");
    }
}

}  // namespace engine
