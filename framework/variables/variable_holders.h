// The typed value holders of a variable: one per data type, each a record with one `value`
// field, so that a stored variable keeps every value it ever held under its own type's name.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace Orvane::Variables {

// The codes are part of the save format.
enum class DataType : int {
    Null = 0,
    String = 1,
    Number = 2,
    Bool = 3,
    Color = 4,
    Vector2 = 5,
    Vector3 = 6,
    Texture2D = 7,
    Sprite = 8,
    GameObject = 9,
};

class VariableBase {
public:
    static constexpr const char* NAME = "Null";

    virtual ~VariableBase() = default;

    virtual bool CanSave() const { return true; }

    static DataType GetDataType() { return DataType::Null; }
    // Scene objects live only as long as their scene: every other value type can be saved.
    static bool CanSaveType(DataType type) {
        const int code = static_cast<int>(type);
        return code >= 1 && code <= 8;
    }

protected:
    VariableBase() = default;
    VariableBase(const VariableBase&) = default;
    VariableBase(VariableBase&&) noexcept = default;
    VariableBase& operator=(const VariableBase&) = default;
    VariableBase& operator=(VariableBase&&) noexcept = default;
};

template <class T> class VariableGeneric : public VariableBase {
public:
    static constexpr const char* NAME = "Generic";

    T value{};

    VariableGeneric() = default;
    explicit VariableGeneric(T initial) : value(std::move(initial)) {}

    const T& Get() const { return value; }
    void Set(T newValue) { value = std::move(newValue); }

    template <class V> void Reflect(V& v) { v("value", value); }
};

class VariableStr : public VariableGeneric<std::string> {
public:
    static constexpr const char* NAME = "String";
    using VariableGeneric::VariableGeneric;
    static DataType GetDataType() { return DataType::String; }
};

class VariableNum : public VariableGeneric<float> {
public:
    static constexpr const char* NAME = "Number";
    using VariableGeneric::VariableGeneric;
    static DataType GetDataType() { return DataType::Number; }
};

class VariableBol : public VariableGeneric<bool> {
public:
    static constexpr const char* NAME = "Bool";
    using VariableGeneric::VariableGeneric;
    static DataType GetDataType() { return DataType::Bool; }
};

class VariableCol : public VariableGeneric<engine::Color> {
public:
    static constexpr const char* NAME = "Color";
    VariableCol() : VariableGeneric(engine::Color(1, 1, 1, 1)) {}
    explicit VariableCol(engine::Color initial) : VariableGeneric(initial) {}
    static DataType GetDataType() { return DataType::Color; }
};

class VariableVc2 : public VariableGeneric<engine::Vector2> {
public:
    static constexpr const char* NAME = "Vector2";
    using VariableGeneric::VariableGeneric;
    static DataType GetDataType() { return DataType::Vector2; }
};

class VariableVc3 : public VariableGeneric<engine::Vector3> {
public:
    static constexpr const char* NAME = "Vector3";
    using VariableGeneric::VariableGeneric;
    static DataType GetDataType() { return DataType::Vector3; }
};

// Assets are written as their asset path ({"asset": path}), so a load finds the same asset.
class VariableTxt : public VariableGeneric<engine::Ref<engine::Texture2D>> {
public:
    static constexpr const char* NAME = "Texture2D";
    using VariableGeneric::VariableGeneric;
    static DataType GetDataType() { return DataType::Texture2D; }
};

class VariableSpr : public VariableGeneric<engine::Ref<engine::Sprite>> {
public:
    static constexpr const char* NAME = "Sprite";
    using VariableGeneric::VariableGeneric;
    static DataType GetDataType() { return DataType::Sprite; }
};

class VariableObj : public VariableGeneric<engine::Ref<engine::GameObject>> {
public:
    static constexpr const char* NAME = "Game Object";
    using VariableGeneric::VariableGeneric;
    static DataType GetDataType() { return DataType::GameObject; }
    bool CanSave() const override { return false; }
};

}  // namespace Orvane::Variables
