// A value that scripted pieces read for an invoker: either a constant typed in by the author or
// a global, local or list variable. A variable of another type throws engine::InvalidCastError
// to the caller (the action or condition that reads it).
#pragma once

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/value.h"
#include "framework/variables/value_text.h"
#include "framework/variables/variable_helpers.h"

namespace Orvane::Variables {

namespace detail {

// Conversions between a property's type and script values.
template <class T> struct PropertyTraits {
    static T FromValue(const engine::Value& value) { return value.Get<T>(); }
    static std::string Text(const T& value);
};

template <> struct PropertyTraits<float> {
    static float FromValue(const engine::Value& value) { return value.AsFloat(); }
    static std::string Text(float value) { return FloatText(value); }
};

template <> inline std::string PropertyTraits<bool>::Text(const bool& value) { return BoolText(value); }
template <> inline std::string PropertyTraits<std::string>::Text(const std::string& value) { return value; }
template <> inline std::string PropertyTraits<engine::Color>::Text(const engine::Color& value) {
    return ColorText(value);
}
template <> inline std::string PropertyTraits<engine::Vector2>::Text(const engine::Vector2& value) {
    return VectorText(value);
}
template <> inline std::string PropertyTraits<engine::Vector3>::Text(const engine::Vector3& value) {
    return VectorText(value);
}

// Object references: none stays none, an object of another class is a conversion failure.
template <class O> struct PropertyTraits<engine::Ref<O>> {
    static engine::Ref<O> FromValue(const engine::Value& value) { return engine::Ref<O>(value.Get<O*>()); }
    static std::string Text(const engine::Ref<O>& value) { return ObjectText(value.Get()); }
};

}  // namespace detail

template <class T> class BaseProperty {
public:
    enum class OPTION : int { Value = 0, UseGlobalVariable = 1, UseLocalVariable = 2, UseListVariable = 3 };

    OPTION optionIndex = OPTION::Value;
    T value{};
    HelperGlobalVariable global;
    HelperLocalVariable local;
    HelperGetListVariable list;

    BaseProperty() = default;
    explicit BaseProperty(T constant) : value(std::move(constant)) {}
    virtual ~BaseProperty() = default;
    BaseProperty(const BaseProperty&) = default;
    BaseProperty& operator=(const BaseProperty&) = default;

    template <class V> void Reflect(V& v) {
        v("optionIndex", optionIndex);
        v("value", value);
        v("global", global);
        v("local", local);
        v("list", list);
    }

    T GetValue(engine::GameObject* invoker) const {
        switch (optionIndex) {
            case OPTION::Value: return value;
            // There is one global of each name, whoever asks.
            case OPTION::UseGlobalVariable: return detail::PropertyTraits<T>::FromValue(global.Get(nullptr));
            case OPTION::UseLocalVariable: return detail::PropertyTraits<T>::FromValue(local.Get(invoker));
            case OPTION::UseListVariable: return detail::PropertyTraits<T>::FromValue(list.Get(invoker));
        }
        return T{};
    }

    // Kept for old callers, which cannot say whom the value is read for.
    T GetValue() const {
        engine::Debug::LogWarning(
            "This should not be called but it's here for legacy purposes. Pass the invoker to GetValue.");
        return GetValue(nullptr);
    }

    std::string ToString() const {
        switch (optionIndex) {
            case OPTION::Value: return GetValueName();
            case OPTION::UseGlobalVariable: return "(Global Variable)";
            case OPTION::UseLocalVariable: return "(Local Variable)";
            case OPTION::UseListVariable: return "(List Variable)";
        }
        return "unknown";
    }

    // The constant as text.
    virtual std::string GetValueName() const { return detail::PropertyTraits<T>::Text(value); }
};

}  // namespace Orvane::Variables
