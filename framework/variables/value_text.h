// The text forms in which variables and constants are shown (logs, UI texts, property labels):
// the same forms the engine's script values print, culture-invariant.
#pragma once

#include <string>

#include "engine/core/format.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/value.h"

namespace Orvane::Variables {

std::string FloatText(float value);  // "1.5", "200"
std::string BoolText(bool value);  // "True", "False"
std::string ColorText(engine::Color value);  // "RGBA(1.000, 1.000, 1.000, 1.000)"
std::string VectorText(engine::Vector2 value);  // "(1.0, 2.0)"
std::string VectorText(engine::Vector3 value);  // "(1.0, 2.0, 3.0)"
// "Name (TypeName)", or "(none)" for none.
std::string ObjectText(const engine::Object* object);

// A value as text: strings as they are, objects as ObjectText; "null" for none.
std::string ValueText(const engine::Value& value);
// A value as a format argument, so that number formats ("{0:00}") apply to numbers.
engine::FormatArg ValueFormatArg(const engine::Value& value);

}  // namespace Orvane::Variables
