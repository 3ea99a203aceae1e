/*
 * Implements the kind checks, numeric reads and comparison of a variant-backed value. The kind is
 * the variant's index, so Kind and the variant's alternatives must keep the same order.
 */
#include "engine/core/value.h"

namespace engine {

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::None: return "None";
        case Kind::Bool: return "Bool";
        case Kind::Int: return "Int";
        case Kind::Float: return "Float";
        case Kind::String: return "String";
        case Kind::Color: return "Color";
        case Kind::Vector2: return "Vector2";
        case Kind::Vector3: return "Vector3";
        case Kind::Quaternion: return "Quaternion";
        case Kind::Object: return "Object";
    }
    return "?";
}

bool Value::IsNone() const noexcept {
    if (kind() == Kind::None) return true;
    if (auto* p = std::get_if<Ref<Object>>(&data_)) return !*p;
    return false;
}

void Value::ThrowCast(const char* wanted) const {
    throw InvalidCastError(std::string("Specified cast is not valid: a ") + KindName(kind()) + " value read as " +
                           wanted);
}

// An Int is widened, so 3 reads as 3.0, with rounding possible beyond 2^24; a Bool or None throws.
float Value::AsFloat() const {
    if (auto* p = std::get_if<float>(&data_)) return *p;
    if (auto* p = std::get_if<int>(&data_)) return static_cast<float>(*p);
    ThrowCast("a number");
}

Object* Value::GetObject() const {
    if (auto* p = std::get_if<Ref<Object>>(&data_)) return p->Get();
    return nullptr;
}

bool Value::operator==(const Value& o) const {
    // A reference to a destroyed object equals none, as a destroyed object compares to null.
    if (IsNone() && o.IsNone()) return true;
    // Variants of different kinds are unequal, so Int 1 does not equal Float 1.0.
    return data_ == o.data_;
}

}  // namespace engine
