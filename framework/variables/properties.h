// The nine concrete property wrappers, one per variable data type.
#pragma once

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "framework/variables/base_property.h"

namespace Orvane::Variables {

// These classes fix the value type of BaseProperty, which does the choosing between constant and
// variable, the conversion and the text. Most only inherit its constructors; the others change the
// starting colour, the text of an object constant, or add a whole-number read.
class BoolProperty : public BaseProperty<bool> {
public:
    using BaseProperty::BaseProperty;
};

class ColorProperty : public BaseProperty<engine::Color> {
public:
    // A new colour property starts as opaque white instead of the value-initialised colour the
    // base would give it.
    ColorProperty() : BaseProperty(engine::Color(1, 1, 1, 1)) {}
    explicit ColorProperty(engine::Color constant) : BaseProperty(constant) {}
};

class GameObjectProperty : public BaseProperty<engine::Ref<engine::GameObject>> {
public:
    using BaseProperty::BaseProperty;
    // The object's name, or "(none)".
    std::string GetValueName() const override {
        // Reads the constant only, even when the property is set to use a variable.
        engine::GameObject* object = value.Get();
        return object ? object->name : "(none)";
    }
};

// GetInt rounds down before the cast, since a cast alone cuts towards zero: -1.5 gives -2 here,
// not -1.
class NumberProperty : public BaseProperty<float> {
public:
    using BaseProperty::BaseProperty;
    // The greatest integer not above the value.
    int GetInt(engine::GameObject* invoker) const { return static_cast<int>(std::floor(GetValue(invoker))); }
};

class SpriteProperty : public BaseProperty<engine::Ref<engine::Sprite>> {
public:
    using BaseProperty::BaseProperty;
};

class StringProperty : public BaseProperty<std::string> {
public:
    using BaseProperty::BaseProperty;
};

class Texture2DProperty : public BaseProperty<engine::Ref<engine::Texture2D>> {
public:
    using BaseProperty::BaseProperty;
};

class Vector2Property : public BaseProperty<engine::Vector2> {
public:
    using BaseProperty::BaseProperty;
};

class Vector3Property : public BaseProperty<engine::Vector3> {
public:
    using BaseProperty::BaseProperty;
};

}  // namespace Orvane::Variables
