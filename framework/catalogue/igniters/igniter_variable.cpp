// The variable-change igniter.
#include "framework/catalogue/igniters/igniter_variable.h"

#include "framework/core/trigger.h"  // the trigger field needs the whole type
#include "framework/variables/variables_manager.h"

namespace Orvane::Core {

// Ties a trigger to changes of one global, local or list variable. Start picks the kind of
// listener from the variable's settings, registers it with the shared variable events and records
// what it registered; each change then goes through OnVariableChange to the trigger. OnDestroy
// reads that record, not the settings, to remove the same listener.
ENGINE_DEFINE_TYPE(IgniterVariable, "Orvane.Core.IgniterVariable") {}

using Orvane::Variables::VariablesManager;

namespace {
constexpr const char* LISTENER_KEY = "igniter-variable";
}

void IgniterVariable::Start() {
    auto& events = VariablesManager::events;
    kind_ = variable.variableType;
    switch (kind_) {
        case Kind::GlobalVariable:
            name_ = variable.global.name;
            // Returning here leaves subscribed_ false, so OnDestroy does not try to remove a
            // listener that was never added.
            if (name_.empty()) return;
            events.SetOnChangeGlobal(
                this, [this](const std::string&) { OnVariableChange(); }, name_, LISTENER_KEY);
            break;
        case Kind::LocalVariable: {
            engine::GameObject* holder = variable.GetLocalVariableGameObject(gameObject());
            name_ = variable.local.name;
            if (!holder || name_.empty()) return;
            // Held as a reference and not a raw pointer, because the holder may be destroyed
            // before this igniter.
            object_ = holder;
            events.SetOnChangeLocal(
                this, [this](const std::string&) { OnVariableChange(); }, holder, name_, LISTENER_KEY);
            break;
        }
        case Kind::ListVariable: {
            engine::GameObject* holder = variable.GetListVariableGameObject(gameObject());
            if (!holder) return;
            object_ = holder;
            // The callback drops the index and both values: a change to any element fires the same
            // trigger.
            events.StartListenListAny(
                this, [this](int, const engine::Value&, const engine::Value&) { OnVariableChange(); }, holder,
                LISTENER_KEY);
            break;
        }
        default: return;
    }
    subscribed_ = true;
}

void IgniterVariable::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    auto& events = VariablesManager::events;
    switch (kind_) {
        case Kind::GlobalVariable: events.RemoveChangeGlobal(this, name_, LISTENER_KEY); break;
        case Kind::LocalVariable:
            // When the holder is already gone there is no object left to name, so the removal is
            // skipped.
            if (engine::GameObject* holder = object_.Get()) events.RemoveChangeLocal(this, holder, name_, LISTENER_KEY);
            break;
        case Kind::ListVariable:
            if (engine::GameObject* holder = object_.Get()) events.StopListenListAny(this, holder, LISTENER_KEY);
            break;
        default: break;
    }
}

void IgniterVariable::OnVariableChange() {
    // The listener stays registered while the igniter is disabled, so the check belongs here.
    // Changes made in that time are dropped, not replayed later.
    if (isActiveAndEnabled()) ExecuteTrigger();
}

}  // namespace Orvane::Core
