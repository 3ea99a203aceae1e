// Field reflection. Every serialisable record and component lists its fields once, in
// declaration order, and calls its base first when the base has fields:
//
//   template <class V> void Reflect(V& v) {
//       Super::Reflect(v);
//       v("waves", waves);
//       v("timeBetweenWaves", timeBetweenWaves);
//   }
//
// The same list serves JSON reading and writing, scene loading (references), template copying
// and inspectors. Field types: bool, int, int64_t, float, double, std::string, enums (stored
// as numbers), Vector2, Vector3, Vector4, Quaternion, Color, Ref<T> (objects and assets),
// std::vector of any of these or of records, records (structs with a Reflect member),
// Event<...> (its authored calls) and Value.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/core/event.h"
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/math/vector4.h"
#include "engine/core/object.h"
#include "engine/core/value.h"

namespace engine {

class FieldVisitor;
class TypeInfo;

enum class FieldKind : uint8_t {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    ObjectRef,
    Record,
    List,
    Event,
    Value,
};

// Describes one C++ field type, type-erased, so that serializers walk fields generically.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    const char* typeName = "";
    // Enum
    int64_t (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int64_t) = nullptr;
    bool (*isEnumValue)(int64_t) = nullptr;  // the number names an enumerator
    std::string (*enumValues)() = nullptr;  // for messages
    // ObjectRef: the static target type, and access as Object*
    const TypeInfo& (*targetType)() = nullptr;
    Object* (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, Object*) = nullptr;  // the caller checks the target type first
    // Record
    void (*reflect)(void*, FieldVisitor&) = nullptr;
    // List
    const FieldType& (*element)() = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // Event
    std::vector<PersistentCall>* (*calls)(void*) = nullptr;
};

template <class T> const FieldType& FieldTypeOf();

// The visitor that Reflect receives on dynamic paths (serializers, inspectors).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, void* field, const FieldType& type) = 0;
    template <class T> void operator()(const char* name, T& field) { Visit(name, &field, FieldTypeOf<T>()); }
};

template <class T>
concept Reflectable = requires(T& t, FieldVisitor& v) {
    t.Reflect(v);
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> struct IsEvent : std::false_type {};
template <class... A> struct IsEvent<Event<A...>> : std::true_type {};
}  // namespace detail

template <class T> FieldType MakeFieldType() {
    FieldType t;
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = FieldKind::Bool;
        t.typeName = "bool";
    } else if constexpr (std::is_same_v<T, int>) {
        t.kind = FieldKind::Int;
        t.typeName = "int";
    } else if constexpr (std::is_same_v<T, int64_t>) {
        t.kind = FieldKind::Int64;
        t.typeName = "long";
    } else if constexpr (std::is_same_v<T, float>) {
        t.kind = FieldKind::Float;
        t.typeName = "float";
    } else if constexpr (std::is_same_v<T, double>) {
        t.kind = FieldKind::Double;
        t.typeName = "double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = FieldKind::String;
        t.typeName = "string";
    } else if constexpr (std::is_enum_v<T>) {
        t.kind = FieldKind::Enum;
        t.typeName = "enum";
        t.getEnum = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
        t.setEnum = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        t.isEnumValue = [](int64_t v) { return IsEnumValue<T>(v); };
        t.enumValues = [] { return EnumValuesText<T>(); };
    } else if constexpr (std::is_same_v<T, Vector2>) {
        t.kind = FieldKind::Vector2;
        t.typeName = "Vector2";
    } else if constexpr (std::is_same_v<T, Vector3>) {
        t.kind = FieldKind::Vector3;
        t.typeName = "Vector3";
    } else if constexpr (std::is_same_v<T, Vector4>) {
        t.kind = FieldKind::Vector4;
        t.typeName = "Vector4";
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        t.kind = FieldKind::Quaternion;
        t.typeName = "Quaternion";
    } else if constexpr (std::is_same_v<T, Color>) {
        t.kind = FieldKind::Color;
        t.typeName = "Color";
    } else if constexpr (std::is_same_v<T, Value>) {
        t.kind = FieldKind::Value;
        t.typeName = "Value";
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        t.kind = FieldKind::ObjectRef;
        t.typeName = "reference";
        t.targetType = []() -> const TypeInfo& { return Target::StaticType(); };
        t.getRef = [](const void* p) -> Object* { return static_cast<const T*>(p)->Get(); };
        t.setRef = [](void* p, Object* o) { *static_cast<T*>(p) = T(static_cast<Target*>(o)); };
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::Element;
        t.kind = FieldKind::List;
        t.typeName = "list";
        t.element = []() -> const FieldType& { return FieldTypeOf<E>(); };
        t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        t.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (detail::IsEvent<T>::value) {
        t.kind = FieldKind::Event;
        t.typeName = "event";
        t.calls = [](void* p) { return &static_cast<T*>(p)->persistentCalls; };
    } else if constexpr (Reflectable<T>) {
        t.kind = FieldKind::Record;
        t.typeName = "record";
        t.reflect = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->Reflect(v); };
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
    return t;
}

template <class T> const FieldType& FieldTypeOf() {
    static const FieldType type = MakeFieldType<T>();
    return type;
}

}  // namespace engine
