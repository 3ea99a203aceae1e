// Actions that assign a value to a variable: a constant, or, for texts, scene objects and
// points, the player, the invoker or another variable.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"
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
    enum class ValueFrom : int {
        Player = 0,
        Invoker = 1,
        Constant = 2,
        GlobalVariable = 3,
        LocalVariable = 4,
        ListVariable = 5
    };

    ValueFrom valueFrom = ValueFrom::Constant;
    HelperGlobalVariable global;
    HelperLocalVariable local;
    HelperGetListVariable list;

    template <class V> void Reflect(V& v) {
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
    // The object of the player hook; none without one.
    static engine::GameObject* PlayerObject();
};

namespace assign_detail {
// What the player or the invoker gives an assign action (From answers false to write nothing).
struct ObjectItself {
    static bool From(engine::GameObject* source, engine::Value& out) {
        out = engine::Value(source);
        return true;
    }
};
struct NameOf {
    static bool From(engine::GameObject* source, engine::Value& out) {
        if (!engine::IsAlive(source)) return false;
        out = engine::Value(source->name);
        return true;
    }
};
struct PositionOf {
    static bool From(engine::GameObject* source, engine::Value& out) {
        if (!engine::IsAlive(source)) return false;
        out = engine::Value(source->transform()->position());
        return true;
    }
};
}  // namespace assign_detail

// The assign action of one value type: the variable written and the constant. Without a
// FromObject the constant is always written, whatever valueFrom says; with one, valueFrom picks
// the player's or the invoker's value (FromObject::From), the constant or a variable.
template <class T, class FromObject = void> class ActionVariablesAssignOf : public IActionVariablesAssign {
public:
    VariableProperty variable;
    T value{};

    template <class V> void Reflect(V& v) {
        IActionVariablesAssign::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    void ExecuteAssignement(engine::GameObject* target) override {
        engine::Value assigned;
        if constexpr (std::is_void_v<FromObject>) {
            assigned = engine::Value(value);
        } else {
            switch (valueFrom) {
                case ValueFrom::Player:
                    if (!FromObject::From(PlayerObject(), assigned)) return;
                    break;
                case ValueFrom::Invoker:
                    if (!FromObject::From(target, assigned)) return;
                    break;
                case ValueFrom::Constant: assigned = engine::Value(value); break;
                default:
                    if (!ReadVariableSource(target, assigned)) return;
                    break;
            }
        }
        variable.Set(assigned, target);
    }
};

class ActionVariablesAssignBool : public ActionVariablesAssignOf<bool> {
    ENGINE_OBJECT(ActionVariablesAssignBool, ActionVariablesAssignOf<bool>)
public:
    ActionVariablesAssignBool() { value = true; }
};

class ActionVariablesAssignNumber : public ActionVariablesAssignOf<float> {
    ENGINE_OBJECT(ActionVariablesAssignNumber, ActionVariablesAssignOf<float>)
public:
    ActionVariablesAssignNumber() { value = 1; }
};

class ActionVariablesAssignColor : public ActionVariablesAssignOf<engine::Color> {
    ENGINE_OBJECT(ActionVariablesAssignColor, ActionVariablesAssignOf<engine::Color>)
public:
    ActionVariablesAssignColor() { value = engine::Color{1, 1, 1, 1}; }
};

class ActionVariablesAssignSprite : public ActionVariablesAssignOf<engine::Ref<engine::Sprite>> {
    ENGINE_OBJECT(ActionVariablesAssignSprite, ActionVariablesAssignOf<engine::Ref<engine::Sprite>>)
};

class ActionVariablesAssignTexture2D : public ActionVariablesAssignOf<engine::Ref<engine::Texture2D>> {
    ENGINE_OBJECT(ActionVariablesAssignTexture2D, ActionVariablesAssignOf<engine::Ref<engine::Texture2D>>)
};

namespace assign_detail {
using AssignString = ActionVariablesAssignOf<std::string, NameOf>;
using AssignGameObject = ActionVariablesAssignOf<engine::Ref<engine::GameObject>, ObjectItself>;
using AssignVector3 = ActionVariablesAssignOf<engine::Vector3, PositionOf>;
}  // namespace assign_detail

// Player and Invoker give the object's name; without that object nothing is written.
class ActionVariablesAssignString : public assign_detail::AssignString {
    ENGINE_OBJECT(ActionVariablesAssignString, assign_detail::AssignString)
};

// Player and Invoker give the object itself (none without a player).
class ActionVariablesAssignGameObject : public assign_detail::AssignGameObject {
    ENGINE_OBJECT(ActionVariablesAssignGameObject, assign_detail::AssignGameObject)
};

// Player and Invoker give the object's position; without that object nothing is written.
class ActionVariablesAssignVector3 : public assign_detail::AssignVector3 {
    ENGINE_OBJECT(ActionVariablesAssignVector3, assign_detail::AssignVector3)
};

}  // namespace Orvane::Variables
