// Names a variable to read or write from scripted pieces: a global, a local or a list element,
// chosen by `variableType`. VariableGlobalProperty names a global only.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/value.h"
#include "framework/variables/variable.h"
#include "framework/variables/variable_helpers.h"

namespace Orvane::Variables {

class VariableProperty {
public:
    enum class GetVarType : int { GlobalVariable = 0, LocalVariable = 1, ListVariable = 2 };

    GetVarType variableType = GetVarType::GlobalVariable;
    HelperGlobalVariable global;
    HelperLocalVariable local;
    HelperGetListVariable list;

    template <class V> void Reflect(V& v) {
        v("variableType", variableType);
        v("global", global);
        v("local", local);
        v("list", list);
    }

    VariableProperty() = default;
    explicit VariableProperty(GetVarType type) : variableType(type) {}
    // Codes outside 0 .. 2 keep the default.
    explicit VariableProperty(Variable::VarType type);

    // An unknown variableType reads none and writes nothing.
    engine::Value Get(engine::GameObject* invoker) const;
    void Set(const engine::Value& value, engine::GameObject* invoker) const;

    // The global's or local's name, or the list position's name ("First").
    std::string GetVariableID() const;
    Variable::VarType GetVariableType() const { return static_cast<Variable::VarType>(variableType); }

    engine::GameObject* GetLocalVariableGameObject(engine::GameObject* invoker) const;
    engine::GameObject* GetListVariableGameObject(engine::GameObject* invoker) const;
    // Kept for old callers; they log an upgrade warning.
    engine::GameObject* GetLocalVariableGameObject() const;
    engine::GameObject* GetListVariableGameObject() const;

    DataType GetVariableDataType(engine::GameObject* invoker) const;

    // The selected helper's text, or "(unknown)".
    std::string ToString() const;
    std::string ToStringValue(engine::GameObject* invoker) const;
};

class VariableGlobalProperty {
public:
    HelperGlobalVariable globalVariable;

    template <class V> void Reflect(V& v) { v("globalVariable", globalVariable); }

    engine::Value Get() const { return globalVariable.Get(nullptr); }
    void Set(const engine::Value& value) const { globalVariable.Set(value, nullptr); }
    std::string GetVariableID() const { return globalVariable.name; }
    std::string ToString() const { return globalVariable.ToString(); }
    std::string ToStringValue() const { return globalVariable.ToStringValue(nullptr); }
};

}  // namespace Orvane::Variables
