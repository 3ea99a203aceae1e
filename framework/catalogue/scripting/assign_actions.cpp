// The assign actions.
#include "framework/catalogue/scripting/assign_actions.h"

#include "engine/core/transform.h"
#include "framework/core/hooks.h"

namespace Orvane::Variables {

ENGINE_DEFINE_TYPE(IActionVariablesAssign, "Orvane.Variables.IActionVariablesAssign") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignBool, "Orvane.Variables.ActionVariablesAssignBool") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignNumber, "Orvane.Variables.ActionVariablesAssignNumber") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignColor, "Orvane.Variables.ActionVariablesAssignColor") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignSprite, "Orvane.Variables.ActionVariablesAssignSprite") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignTexture2D, "Orvane.Variables.ActionVariablesAssignTexture2D") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignString, "Orvane.Variables.ActionVariablesAssignString") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignGameObject, "Orvane.Variables.ActionVariablesAssignGameObject") {}
ENGINE_DEFINE_TYPE(ActionVariablesAssignVector3, "Orvane.Variables.ActionVariablesAssignVector3") {}

namespace {
engine::GameObject* PlayerObject() {
    Orvane::Core::HookPlayer* player = Orvane::Core::HookPlayer::Instance();
    return player ? player->gameObject() : nullptr;
}
}  // namespace

bool IActionVariablesAssign::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    ExecuteAssignement(target);
    return true;
}

bool IActionVariablesAssign::ReadVariableSource(engine::GameObject* target, engine::Value& out) const {
    switch (valueFrom) {
        case ValueFrom::GlobalVariable: out = global.Get(target); return true;
        case ValueFrom::LocalVariable: out = local.Get(target); return true;
        case ValueFrom::ListVariable: out = list.Get(target); return true;
        default: return false;
    }
}

void ActionVariablesAssignBool::ExecuteAssignement(engine::GameObject* target) { variable.Set(engine::Value(value), target); }

void ActionVariablesAssignNumber::ExecuteAssignement(engine::GameObject* target) { variable.Set(engine::Value(value), target); }

void ActionVariablesAssignColor::ExecuteAssignement(engine::GameObject* target) { variable.Set(engine::Value(value), target); }

void ActionVariablesAssignSprite::ExecuteAssignement(engine::GameObject* target) { variable.Set(engine::Value(value), target); }

void ActionVariablesAssignTexture2D::ExecuteAssignement(engine::GameObject* target) {
    variable.Set(engine::Value(value), target);
}

void ActionVariablesAssignString::ExecuteAssignement(engine::GameObject* target) {
    engine::Value assigned;
    switch (valueFrom) {
        case ValueFrom::Player:
        case ValueFrom::Invoker: {
            engine::GameObject* source = valueFrom == ValueFrom::Player ? PlayerObject() : target;
            if (!engine::IsAlive(source)) return;
            assigned = engine::Value(source->name);
            break;
        }
        case ValueFrom::Constant: assigned = engine::Value(value); break;
        default:
            if (!ReadVariableSource(target, assigned)) return;
            break;
    }
    variable.Set(assigned, target);
}

void ActionVariablesAssignGameObject::ExecuteAssignement(engine::GameObject* target) {
    engine::Value assigned;
    switch (valueFrom) {
        case ValueFrom::Player: assigned = engine::Value(PlayerObject()); break;
        case ValueFrom::Invoker: assigned = engine::Value(target); break;
        case ValueFrom::Constant: assigned = engine::Value(value); break;
        default:
            if (!ReadVariableSource(target, assigned)) return;
            break;
    }
    variable.Set(assigned, target);
}

void ActionVariablesAssignVector3::ExecuteAssignement(engine::GameObject* target) {
    engine::Value assigned;
    switch (valueFrom) {
        case ValueFrom::Player:
        case ValueFrom::Invoker: {
            engine::GameObject* source = valueFrom == ValueFrom::Player ? PlayerObject() : target;
            if (!engine::IsAlive(source)) return;
            assigned = engine::Value(source->transform()->position());
            break;
        }
        case ValueFrom::Constant: assigned = engine::Value(value); break;
        default:
            if (!ReadVariableSource(target, assigned)) return;
            break;
    }
    variable.Set(assigned, target);
}

}  // namespace Orvane::Variables
