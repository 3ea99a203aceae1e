// Actions that assign a value to a variable: a constant, or, for texts, scene objects and
// points, the player, the invoker or another variable.
#pragma once

#include <string>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "framework/core/iaction.h"
#include "framework/variables/variable_helpers.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Variables {

// Every write goes through the property with the invoker, so locals aimed at the invoker
// resolve on it.
class IActionVariablesAssign : public Orvane::Core::IAction {
    ENGINE_OBJECT(IActionVariablesAssign, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    enum class ValueFrom : int { Player = 0, Invoker = 1, Constant = 2, GlobalVariable = 3, LocalVariable = 4, ListVariable = 5 };

    ValueFrom valueFrom = ValueFrom::Constant;
    HelperGlobalVariable global;
    HelperLocalVariable local;
    HelperGetListVariable list;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("valueFrom", valueFrom);
        v("global", global);
        v("local", local);
        v("list", list);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
    virtual void ExecuteAssignement(engine::GameObject* target) = 0;

protected:
    IActionVariablesAssign() = default;
    // The value of the variable source that valueFrom names; nothing for the other sources.
    bool ReadVariableSource(engine::GameObject* target, engine::Value& out) const;
};

class ActionVariablesAssignBool : public IActionVariablesAssign {
    ENGINE_OBJECT(ActionVariablesAssignBool, IActionVariablesAssign)
public:
    VariableProperty variable;
    bool value = true;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    void ExecuteAssignement(engine::GameObject* target) override;
};

class ActionVariablesAssignNumber : public IActionVariablesAssign {
    ENGINE_OBJECT(ActionVariablesAssignNumber, IActionVariablesAssign)
public:
    VariableProperty variable;
    float value = 1;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    void ExecuteAssignement(engine::GameObject* target) override;
};

class ActionVariablesAssignColor : public IActionVariablesAssign {
    ENGINE_OBJECT(ActionVariablesAssignColor, IActionVariablesAssign)
public:
    VariableProperty variable;
    engine::Color value{1, 1, 1, 1};

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    void ExecuteAssignement(engine::GameObject* target) override;
};

class ActionVariablesAssignSprite : public IActionVariablesAssign {
    ENGINE_OBJECT(ActionVariablesAssignSprite, IActionVariablesAssign)
public:
    VariableProperty variable;
    engine::Ref<engine::Sprite> value;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    void ExecuteAssignement(engine::GameObject* target) override;
};

class ActionVariablesAssignTexture2D : public IActionVariablesAssign {
    ENGINE_OBJECT(ActionVariablesAssignTexture2D, IActionVariablesAssign)
public:
    VariableProperty variable;
    engine::Ref<engine::Texture2D> value;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    void ExecuteAssignement(engine::GameObject* target) override;
};

// Player and Invoker give the object's name; without that object nothing is written.
class ActionVariablesAssignString : public IActionVariablesAssign {
    ENGINE_OBJECT(ActionVariablesAssignString, IActionVariablesAssign)
public:
    VariableProperty variable;
    std::string value;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    void ExecuteAssignement(engine::GameObject* target) override;
};

class ActionVariablesAssignGameObject : public IActionVariablesAssign {
    ENGINE_OBJECT(ActionVariablesAssignGameObject, IActionVariablesAssign)
public:
    VariableProperty variable;
    engine::Ref<engine::GameObject> value;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    void ExecuteAssignement(engine::GameObject* target) override;
};

// Player and Invoker give the object's position; without that object nothing is written.
class ActionVariablesAssignVector3 : public IActionVariablesAssign {
    ENGINE_OBJECT(ActionVariablesAssignVector3, IActionVariablesAssign)
public:
    VariableProperty variable;
    engine::Vector3 value;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    void ExecuteAssignement(engine::GameObject* target) override;
};

}  // namespace Orvane::Variables
