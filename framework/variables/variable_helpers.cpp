// The variable references.
#include "framework/variables/variable_helpers.h"

#include "engine/core/format.h"
#include "framework/core/hooks.h"
#include "framework/variables/value_text.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Variables {

// Turns stored references into reads and writes of real variables. The global and local helpers
// hold a name and forward to VariablesManager, while the list helpers find a ListVariables
// component and work on it directly. Targets are resolved anew on each call from the target type
// and the invoker, so one reference can serve different invokers. In the list helpers a missing
// player, camera, object or list ends as a null list, which turns into an empty value, a Null type
// or a write that does nothing.
const char* PositionName(ListVariables::Position position) {
    switch (position) {
        case ListVariables::Position::Index: return "Index";
        case ListVariables::Position::First: return "First";
        case ListVariables::Position::Last: return "Last";
        case ListVariables::Position::Previous: return "Previous";
        case ListVariables::Position::Current: return "Current";
        case ListVariables::Position::Next: return "Next";
        case ListVariables::Position::Random: return "Random";
    }
    return "Unknown";
}

namespace {
// Only a none value reads "null"; an empty string stays an empty text.
std::string TextOrNull(const engine::Value& value) { return value.IsNone() ? "null" : ValueText(value); }
}  // namespace

// ---- HelperGlobalVariable -------------------------------------------------------------------

engine::Value HelperGlobalVariable::Get(engine::GameObject*) const { return VariablesManager::GetGlobal(name); }

// Const because the helper itself does not change: the write goes to the variable it names.
void HelperGlobalVariable::Set(const engine::Value& value, engine::GameObject*) const {
    VariablesManager::SetGlobal(name, value);
}

std::string HelperGlobalVariable::ToStringValue(engine::GameObject*) const { return TextOrNull(Get()); }

DataType HelperGlobalVariable::GetDataType(engine::GameObject*) const { return VariablesManager::GetGlobalType(name); }

// ---- HelperLocalVariable --------------------------------------------------------------------

engine::GameObject* HelperLocalVariable::GetGameObject(engine::GameObject* invoker) const {
    switch (targetType) {
        case Target::Player: {
            Orvane::Core::HookPlayer* player = Orvane::Core::HookPlayer::Instance();
            // Without a player in place the result is null, and Get and Set pass that null on to
            // VariablesManager.
            return player ? player->gameObject() : nullptr;
        }
        case Target::Invoker: return invoker;
        case Target::GameObject:
        // Both targets use the stored reference; no path is looked up here.
        case Target::GameObjectPath: return targetObject.Get();
    }
    return nullptr;
}

engine::Value HelperLocalVariable::Get(engine::GameObject* invoker) const {
    // The final `true` extends the lookup to the object's children. Get, Set and GetDataType must
    // pass the same flag, or they could settle on different variables.
    return VariablesManager::GetLocal(GetGameObject(invoker), name, true);
}

void HelperLocalVariable::Set(const engine::Value& value, engine::GameObject* invoker) const {
    VariablesManager::SetLocal(GetGameObject(invoker), name, value, true);
}

std::string HelperLocalVariable::ToStringValue(engine::GameObject* invoker) const { return TextOrNull(Get(invoker)); }

// The object is used as given, without GetGameObject. With target Player and invoker X, Get reads
// from the player while this asks about X, so a caller wanting the player's type passes the
// resolved object.
DataType HelperLocalVariable::GetDataType(engine::GameObject* object) const {
    return VariablesManager::GetLocalType(object, name, true);
}

// ---- HelperListVariable ---------------------------------------------------------------------

ListVariables* HelperListVariable::GetListVariables(engine::GameObject* invoker) const {
    // Player and Camera return straight from their hooks; Invoker and GameObject set this and
    // share the check at the end. An unknown target leaves it null and so yields no list.
    engine::GameObject* source = nullptr;
    switch (targetType) {
        case Target::Player: {
            Orvane::Core::HookPlayer* player = Orvane::Core::HookPlayer::Instance();
            return player ? player->Get<ListVariables>() : nullptr;
        }
        case Target::Camera: {
            Orvane::Core::HookCamera* camera = Orvane::Core::HookCamera::Instance();
            return camera ? camera->Get<ListVariables>() : nullptr;
        }
        case Target::Invoker: source = invoker; break;
        case Target::GameObject: source = targetObject.Get(); break;
    }
    // The liveness test guards the component lookup against a null or destroyed object.
    return engine::IsAlive(source) ? source->GetComponent<ListVariables>() : nullptr;
}

DataType HelperListVariable::GetDataType(engine::GameObject* invoker) const {
    ListVariables* list = GetListVariables(invoker);
    // The type comes from the list and not from an element, so no element is needed to answer.
    return list ? list->type : DataType::Null;
}

// No invoker is at hand here, so this describes the setting and not the object it would resolve
// to.
std::string HelperListVariable::ToString() const {
    switch (targetType) {
        case Target::Player: return "Player";
        case Target::Camera: return "Camera";
        case Target::Invoker: return "Invoker";
        case Target::GameObject: {
            engine::GameObject* target = targetObject.Get();
            return target ? target->name : "(null)";
        }
    }
    return "(null)";
}

// ---- HelperGetListVariable ------------------------------------------------------------------

engine::Value HelperGetListVariable::Get(engine::GameObject* invoker) const {
    ListVariables* list = GetListVariables(invoker);
    if (!list) return engine::Value();
    Variable* element = list->Get(select, index);
    // A position that yields no element gives an empty value, the same answer as having no list.
    return element ? element->Get() : engine::Value();
}

void HelperGetListVariable::Set(const engine::Value& value, engine::GameObject* invoker) const {
    // Goes through Push, so the element now at that position is not overwritten. Without a list
    // the value is dropped silently.
    if (ListVariables* list = GetListVariables(invoker)) list->Push(value, select, index);
}

// Returns the owner of the list found, so a target that exists but has no ListVariables still
// gives null.
engine::GameObject* HelperGetListVariable::GetGameObject(engine::GameObject* invoker) const {
    ListVariables* list = GetListVariables(invoker);
    return list ? list->gameObject() : nullptr;
}

// Hides the base ToString, which is not virtual: through a HelperListVariable reference the same
// object answers "Player" or the like. For Index the text is "list[Index]", without the number.
std::string HelperGetListVariable::ToString() const { return engine::Format("list[{0}]", PositionName(select)); }

// This reads through Get, so with Previous or Next even asking for the text moves the list's
// iterator.
std::string HelperGetListVariable::ToStringValue(engine::GameObject* invoker) const { return TextOrNull(Get(invoker)); }

}  // namespace Orvane::Variables
