// The references to a variable that actions, conditions and properties embed: a global by
// name, a local by object and name, a list element by list and position. Each reads and writes
// its variable for an invoker (the object a script runs for).
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/value.h"
#include "framework/variables/list_variables.h"
#include "framework/variables/variable.h"

namespace Orvane::Variables {

class BaseHelperVariable {
public:
    static constexpr int DEFAULT_MASK = -1;

    // The data types an editor offers (bit per DataType code); every type by default.
    int allowTypesMask = DEFAULT_MASK;

    virtual ~BaseHelperVariable() = default;

    template <class V> void Reflect(V& v) { v("allowTypesMask", allowTypesMask); }

    virtual engine::Value Get(engine::GameObject* invoker) const = 0;
    virtual void Set(const engine::Value& value, engine::GameObject* invoker) const = 0;
    // The value's text, or "null".
    virtual std::string ToStringValue(engine::GameObject* invoker) const = 0;
    virtual DataType GetDataType(engine::GameObject* invoker) const = 0;

protected:
    BaseHelperVariable() = default;
    BaseHelperVariable(const BaseHelperVariable&) = default;
    BaseHelperVariable& operator=(const BaseHelperVariable&) = default;
};

class HelperGlobalVariable : public BaseHelperVariable {
public:
    std::string name;

    HelperGlobalVariable() = default;
    explicit HelperGlobalVariable(std::string name_) : name(std::move(name_)) {}

    template <class V> void Reflect(V& v) {
        BaseHelperVariable::Reflect(v);
        v("name", name);
    }

    // The invoker plays no part: there is one global of each name.
    engine::Value Get(engine::GameObject* invoker = nullptr) const override;
    void Set(const engine::Value& value, engine::GameObject* invoker = nullptr) const override;
    std::string ToString() const { return name; }
    std::string ToStringValue(engine::GameObject* invoker = nullptr) const override;
    DataType GetDataType(engine::GameObject* invoker = nullptr) const override;
};

class HelperLocalVariable : public BaseHelperVariable {
public:
    enum class Target : int { Player = 0, Invoker = 1, GameObject = 2, GameObjectPath = 3 };

    std::string name;
    Target targetType = Target::GameObject;
    engine::Ref<engine::GameObject> targetObject;

    template <class V> void Reflect(V& v) {
        BaseHelperVariable::Reflect(v);
        v("name", name);
        v("targetType", targetType);
        v("targetObject", targetObject);
    }

    // The object whose variables are read: the player, the invoker or the target object.
    engine::GameObject* GetGameObject(engine::GameObject* invoker) const;
    // Looked up in the resolved object and its children.
    engine::Value Get(engine::GameObject* invoker) const override;
    void Set(const engine::Value& value, engine::GameObject* invoker) const override;
    std::string ToString() const { return name; }
    std::string ToStringValue(engine::GameObject* invoker) const override;
    // The type of the variable on the given object itself (not the resolved one).
    DataType GetDataType(engine::GameObject* object) const override;
};

class HelperListVariable {
public:
    enum class Target : int { Player = 0, Camera = 1, Invoker = 2, GameObject = 3 };

    Target targetType = Target::GameObject;
    engine::Ref<engine::GameObject> targetObject;

    virtual ~HelperListVariable() = default;
    HelperListVariable() = default;
    HelperListVariable(const HelperListVariable&) = default;
    HelperListVariable& operator=(const HelperListVariable&) = default;

    template <class V> void Reflect(V& v) {
        v("targetType", targetType);
        v("targetObject", targetObject);
    }

    // The list on the player, the camera, the invoker or the target object; none without one.
    ListVariables* GetListVariables(engine::GameObject* invoker) const;
    // The list's element type; Null without a list.
    DataType GetDataType(engine::GameObject* invoker) const;
    // The target object's name (or "(null)") for GameObject, else the target's name.
    std::string ToString() const;
};

class HelperGetListVariable : public HelperListVariable {
public:
    ListVariables::Position select = ListVariables::Position::First;
    int index = 0;

    template <class V> void Reflect(V& v) {
        HelperListVariable::Reflect(v);
        v("select", select);
        v("index", index);
    }

    // The selected element's value (reading Previous or Next moves the list's iterator).
    engine::Value Get(engine::GameObject* invoker) const;
    // Setting a list element inserts a new element at the selected position.
    void Set(const engine::Value& value, engine::GameObject* invoker) const;
    engine::GameObject* GetGameObject(engine::GameObject* invoker) const;
    // "list[First]".
    std::string ToString() const;
    std::string ToStringValue(engine::GameObject* invoker) const;
};

// "First", "Next"...
const char* PositionName(ListVariables::Position position);

}  // namespace Orvane::Variables
