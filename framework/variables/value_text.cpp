// Text forms of variable values.
#include "framework/variables/value_text.h"

#include "engine/core/type_info.h"

namespace Orvane::Variables {

// Turns variable values into display text. ValueText looks at the kind of a value and hands it to
// the formatter for that kind, with "null" as the answer for anything else. ValueFormatArg passes
// booleans, numbers and strings on in their own type and falls back on ValueText for colours,
// vectors, quaternions and objects.
std::string FloatText(float value) { return engine::ToString(value); }

std::string BoolText(bool value) { return value ? "True" : "False"; }

// Three decimals per channel: (1, 0.5, 0, 1) gives "RGBA(1.000, 0.500, 0.000, 1.000)".
std::string ColorText(engine::Color c) {
    return engine::Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", c.r, c.g, c.b, c.a);
}

// One decimal only, so the text is for display and cannot restore the value: 0.04 shows as 0.0.
std::string VectorText(engine::Vector2 v) { return engine::Format("({0:F1}, {1:F1})", v.x, v.y); }

std::string VectorText(engine::Vector3 v) { return engine::Format("({0:F1}, {1:F1}, {2:F1})", v.x, v.y, v.z); }

std::string ObjectText(const engine::Object* object) {
    // Must come first: the name and type below are read through the pointer.
    if (!engine::IsAlive(object)) return "(none)";
    return object->name + " (" + object->GetType().Name() + ")";
}

std::string ValueText(const engine::Value& value) {
    using Kind = engine::Value::Kind;
    if (value.IsNone()) return "null";
    switch (value.kind()) {
        case Kind::Bool: return BoolText(value.Get<bool>());
        case Kind::Int: return engine::ToString(value.Get<int>());
        case Kind::Float: return FloatText(value.Get<float>());
        case Kind::String: return value.Get<std::string>();
        case Kind::Color: return ColorText(value.Get<engine::Color>());
        case Kind::Vector2: return VectorText(value.Get<engine::Vector2>());
        case Kind::Vector3: return VectorText(value.Get<engine::Vector3>());
        case Kind::Quaternion: {
            engine::Quaternion q = value.Get<engine::Quaternion>();
            // The identity rotation gives "(0.00000, 0.00000, 0.00000, 1.00000)", with w last.
            return engine::Format("({0:F5}, {1:F5}, {2:F5}, {3:F5})", q.x, q.y, q.z, q.w);
        }
        case Kind::Object: return ObjectText(value.GetObject());
        case Kind::None: break;
    }
    return "null";
}

// Numbers must stay numbers here: 7 under "{0:00}" becomes "07", which a ready-made text "7" could
// not.
engine::FormatArg ValueFormatArg(const engine::Value& value) {
    using Kind = engine::Value::Kind;
    switch (value.kind()) {
        case Kind::Bool: return engine::FormatArg(value.Get<bool>());
        case Kind::Int: return engine::FormatArg(value.Get<int>());
        case Kind::Float: return engine::FormatArg(value.Get<float>());
        case Kind::String: return engine::FormatArg(value.Get<std::string>());
        // None becomes an empty argument, not the word "null" that ValueText would give.
        case Kind::None: return engine::FormatArg();
        default: return engine::FormatArg(ValueText(value));
    }
}

}  // namespace Orvane::Variables
