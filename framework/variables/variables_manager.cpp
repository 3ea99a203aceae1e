// The variables facade.
#include "framework/variables/variables_manager.h"

#include "framework/variables/global_variables_manager.h"
#include "framework/variables/variables_utilities.h"

namespace Orvane::Variables {

// ---- globals ------------------------------------------------------------------------------

engine::Value VariablesManager::GetGlobal(std::string_view name) {
    // The lookup gives the stored record itself or null. Null becomes an empty Value here, so a
    // caller that must know whether the global exists has to ask ExistsGlobal.
    Variable* variable = GlobalVariablesUtilities::Get(name);
    return variable ? variable->Get() : engine::Value();
}

void VariablesManager::SetGlobal(const std::string& name, const engine::Value& value) {
    Variable* variable = GlobalVariablesUtilities::Get(name);
    if (!variable) return;
    // The write comes before the event, so a listener that reads the global sees the new value. If
    // Update throws, the event is not raised.
    variable->Update(value);
    events.OnChangeGlobal(name);
}

// The unnamed flag has no effect: a global is found by name alone, with no object whose children
// could be searched.
DataType VariablesManager::GetGlobalType(std::string_view name, bool) {
    Variable* variable = GlobalVariablesUtilities::Get(name);
    return variable ? variable->dataType() : DataType::Null;
}

bool VariablesManager::ExistsGlobal(std::string_view name) { return GlobalVariablesUtilities::Get(name) != nullptr; }

// ---- locals -------------------------------------------------------------------------------

engine::Value VariablesManager::GetLocal(engine::GameObject* target, std::string_view name, bool inChildren) {
    // The name may be a path; inChildren then applies to each step of it, not just to the first.
    Variable* variable = LocalVariablesUtilities::Get(target, name, inChildren);
    return variable ? variable->Get() : engine::Value();
}

void VariablesManager::SetLocal(engine::GameObject* target, const std::string& name, const engine::Value& value,
                                bool inChildren) {
    Variable* variable = LocalVariablesUtilities::Get(target, name, inChildren);
    if (!variable) return;
    variable->Update(value);
    // The event is keyed by the target and name as passed in, not by the object on which the
    // variable was found. Setting "weapon/ammo" on an object with id 42 raises
    // "local:42:weapon/ammo", so a listener has to subscribe with that same target and path.
    events.OnChangeLocal(target, name);
}

DataType VariablesManager::GetLocalType(engine::GameObject* target, std::string_view name, bool inChildren) {
    Variable* variable = LocalVariablesUtilities::Get(target, name, inChildren);
    return variable ? variable->dataType() : DataType::Null;
}

bool VariablesManager::ExistsLocal(engine::GameObject* target, std::string_view name, bool inChildren) {
    return LocalVariablesUtilities::Get(target, name, inChildren) != nullptr;
}

// ---- lists --------------------------------------------------------------------------------

ListVariables* VariablesManager::ListOf(engine::GameObject* target) {
    // Null covers both a dead target and one without a list. The overloads that take a list check
    // it again with IsAlive, so the result can be handed on unchecked.
    return engine::IsAlive(target) ? target->GetComponent<ListVariables>() : nullptr;
}

Variable* VariablesManager::GetListItem(engine::GameObject* target, Position position, int index) {
    return GetListItem(ListOf(target), position, index);
}

Variable* VariablesManager::GetListItem(ListVariables* list, Position position, int index) {
    return engine::IsAlive(list) ? list->Get(position, index) : nullptr;
}

void VariablesManager::ListPush(engine::GameObject* target, int index, const engine::Value& value) {
    ListPush(ListOf(target), index, value);
}

void VariablesManager::ListPush(ListVariables* list, int index, const engine::Value& value) {
    // Push takes the value first, the reverse of this method's order. No event is raised at this
    // level, unlike in SetLocal.
    if (engine::IsAlive(list)) list->Push(value, index);
}

void VariablesManager::ListPush(engine::GameObject* target, Position position, const engine::Value& value) {
    ListPush(ListOf(target), position, value);
}

void VariablesManager::ListPush(ListVariables* list, Position position, const engine::Value& value) {
    // The index that goes with a Position is fixed at 0 here and in ListRemove; only GetListItem
    // lets the caller choose it.
    if (engine::IsAlive(list)) list->Push(value, position, 0);
}

void VariablesManager::ListRemove(engine::GameObject* target, int index) { ListRemove(ListOf(target), index); }

void VariablesManager::ListRemove(ListVariables* list, int index) {
    if (engine::IsAlive(list)) list->Remove(index);
}

void VariablesManager::ListRemove(engine::GameObject* target, Position position) {
    ListRemove(ListOf(target), position);
}

void VariablesManager::ListRemove(ListVariables* list, Position position) {
    if (engine::IsAlive(list)) list->Remove(position, 0);
}

void VariablesManager::ListClear(engine::GameObject* target) { ListClear(ListOf(target)); }

void VariablesManager::ListClear(ListVariables* list) {
    if (!engine::IsAlive(list)) return;
    // Going backwards keeps the remaining indices valid: with three elements it removes 2, 1 and
    // 0. The count is read once, and an empty list starts at -1 and skips the loop.
    for (int i = list->count() - 1; i >= 0; --i) list->Remove(i);
}

// ---- reset --------------------------------------------------------------------------------

void VariablesManager::Reset() {
    // Without a globals manager this step is skipped and the locals are still reset.
    if (GlobalVariablesManager* globals = GlobalVariablesManager::Instance()) globals->RequireInit(true);
    // A copy: a reset may not change the register, but nothing here should depend on that.
    const auto registered = LocalVariables::REGISTER;
    // The register holds references, not plain pointers; an entry whose component is gone gives
    // null and is passed over.
    for (const auto& [id, locals] : registered)
        if (LocalVariables* live = locals.Get()) live->ResetData();
}

}  // namespace Orvane::Variables
