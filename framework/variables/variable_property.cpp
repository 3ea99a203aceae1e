// The variable reference of scripted pieces.
#include "framework/variables/variable_property.h"

#include "engine/core/debug.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Variables {

namespace {
// Forwards each operation to one of three embedded helpers, picked by variableType. All three
// helpers exist at all times, and switching the type leaves the settings of the others in place.
// Reads, writes, type queries and texts follow variableType, while the two object getters go
// straight to the local or list helper whatever the type says. The invoker is handed through to
// the helpers, which resolve it on each call.
constexpr const char* UPGRADE_WARNING =
    "This should not be called but it's here for legacy purposes. Pass the invoker to resolve the variable's object.";
}

// The two enums share their numbers, so the cast carries the meaning over: LocalVariable is 1 in
// both. A code such as 7 fails the range check and variableType stays GlobalVariable.
VariableProperty::VariableProperty(Variable::VarType type) {
    const int code = static_cast<int>(type);
    if (code >= 0 && code <= 2) variableType = static_cast<GetVarType>(code);
}

engine::Value VariableProperty::Get(engine::GameObject* invoker) const {
    switch (variableType) {
        case GetVarType::GlobalVariable: return global.Get(invoker);
        case GetVarType::LocalVariable: return local.Get(invoker);
        case GetVarType::ListVariable: return list.Get(invoker);
    }
    return engine::Value();
}

// The global and local branches address one variable by name, but the list branch inserts an
// element, so repeating a Set is not neutral there.
void VariableProperty::Set(const engine::Value& value, engine::GameObject* invoker) const {
    switch (variableType) {
        case GetVarType::GlobalVariable: global.Set(value, invoker); return;
        case GetVarType::LocalVariable: local.Set(value, invoker); return;
        case GetVarType::ListVariable: list.Set(value, invoker); return;
    }
}

std::string VariableProperty::GetVariableID() const {
    switch (variableType) {
        case GetVarType::GlobalVariable: return global.name;
        case GetVarType::LocalVariable: return local.name;
        // Not unique: properties on two different lists that both select First return the same ID.
        case GetVarType::ListVariable: return PositionName(list.select);
    }
    return "";
}

engine::GameObject* VariableProperty::GetLocalVariableGameObject(engine::GameObject* invoker) const {
    return local.GetGameObject(invoker);
}

engine::GameObject* VariableProperty::GetListVariableGameObject(engine::GameObject* invoker) const {
    return list.GetGameObject(invoker);
}

engine::GameObject* VariableProperty::GetLocalVariableGameObject() const {
    engine::Debug::LogWarning(UPGRADE_WARNING);
    // With no invoker, a target of Invoker resolves to null; Player and the target object still
    // resolve as usual.
    return GetLocalVariableGameObject(nullptr);
}

engine::GameObject* VariableProperty::GetListVariableGameObject() const {
    engine::Debug::LogWarning(UPGRADE_WARNING);
    return GetListVariableGameObject(nullptr);
}

DataType VariableProperty::GetVariableDataType(engine::GameObject* invoker) const {
    switch (variableType) {
        case GetVarType::GlobalVariable: return global.GetDataType(invoker);
        // The local helper expects the object that holds the variable, so the target is resolved
        // first. Passing the invoker directly would query the wrong object when the target is the
        // player.
        case GetVarType::LocalVariable: return local.GetDataType(local.GetGameObject(invoker));
        case GetVarType::ListVariable: return list.GetDataType(invoker);
    }
    return DataType::Null;
}

std::string VariableProperty::ToString() const {
    std::string text;
    switch (variableType) {
        case GetVarType::GlobalVariable: text = global.ToString(); break;
        case GetVarType::LocalVariable: text = local.ToString(); break;
        case GetVarType::ListVariable: text = list.ToString(); break;
    }
    // Covers an unknown variableType and also a global or local whose name is empty; a list's text
    // always has its "list[...]" frame.
    return text.empty() ? "(unknown)" : text;
}

std::string VariableProperty::ToStringValue(engine::GameObject* invoker) const {
    switch (variableType) {
        case GetVarType::GlobalVariable: return global.ToStringValue(invoker);
        case GetVarType::LocalVariable: return local.ToStringValue(invoker);
        case GetVarType::ListVariable: return list.ToStringValue(invoker);
    }
    // Differs from "null", which the helpers return when the variable was looked up and gave none.
    return "unknown";
}

}  // namespace Orvane::Variables
