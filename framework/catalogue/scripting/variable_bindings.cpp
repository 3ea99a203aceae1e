// The variable-bound UI controls.
#include "framework/catalogue/scripting/variable_bindings.h"

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/math/mathf.h"
#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/variables/value_text.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Variables {

// Keeps UI controls and variables in step. A user's change reaches the control's listener, which
// writes the variable; for the slider and the toggle, a variable change travels back through
// VariableChangeWatch to TakeVariable, which sets the control. The input field reads its variable
// once, in Start, and afterwards only writes it. The syncing_ flag and the equality tests in
// TakeVariable stop the two directions from feeding each other. Listeners are registered in Start
// and removed in OnDestroy.
ENGINE_DEFINE_TYPE(InputFieldVariable, "Orvane.Variables.InputFieldVariable") {
    type.Method("SyncVariable", &InputFieldVariable::SyncVariable);
}
ENGINE_DEFINE_TYPE(SliderVariable, "Orvane.Variables.SliderVariable") {
    type.Method("SyncVariableWithValue", &SliderVariable::SyncVariableWithValue);
}
ENGINE_DEFINE_TYPE(ToggleVariable, "Orvane.Variables.ToggleVariable") {
    type.Method("SyncVariableWithValue", &ToggleVariable::SyncVariableWithValue);
}

namespace {
// Adding and removing must use the same receiver and key, or a listener would stay registered.
constexpr const char* LISTENER_KEY = "VariableBinding";

// UI callbacks run inside the engine's input handling: a variable of the wrong type is
// reported, not thrown through it.
template <class F> void Guarded(const engine::Object* context, F&& fn) {
    // Only exceptions derived from std::exception are caught. Whatever fn did before throwing
    // stays done.
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e, context);
    }
}

// Marks a control as being set from its variable for the length of a scope.
class SyncScope {
public:
    explicit SyncScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Runs during unwinding too, so a throwing setter cannot leave the flag set. It stores false
    // rather than the earlier value, so scopes on one flag must not be nested; a copy would clear
    // the flag early, hence the deleted copy operations.
    ~SyncScope() { flag_ = false; }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

private:
    bool& flag_;
};

void WakeEventSystem() {
    if (Orvane::Core::EventSystemManager* service = Orvane::Core::EventSystemManager::Instance()) service->Wakeup();
}
}  // namespace

// ---- VariableChangeWatch --------------------------------------------------------------------

void VariableChangeWatch::Start(const engine::Object* receiver, const VariableProperty& variable,
                                engine::GameObject* invoker, std::function<void()> onChange) {
    // Dropping the former subscription first lets Start be called again. It also resets kind_ to
    // None, which is what remains if the object below cannot be resolved.
    Stop(receiver);
    VariablesEvents& events = VariablesManager::events;
    switch (variable.variableType) {
        case VariableProperty::GetVarType::LocalVariable: {
            engine::GameObject* object = variable.GetLocalVariableGameObject(invoker);
            if (!object) return;
            // Kind, object and name are remembered because Stop must name the same subscription,
            // even if the variable property has been changed or would resolve to another object by
            // then.
            kind_ = Kind::Local;
            object_ = object;
            name_ = variable.local.name;
            events.SetOnChangeLocal(
                receiver, [onChange](const std::string&) { onChange(); }, object, name_, LISTENER_KEY);
            return;
        }
        case VariableProperty::GetVarType::ListVariable: {
            engine::GameObject* object = variable.GetListVariableGameObject(invoker);
            if (!object) return;
            kind_ = Kind::List;
            object_ = object;
            // Listens to the whole list, so changes to elements other than the bound one also call
            // onChange. The callback therefore reads the variable again instead of using the
            // event's values.
            events.StartListenListAny(
                receiver, [onChange](int, const engine::Value&, const engine::Value&) { onChange(); }, object,
                LISTENER_KEY);
            return;
        }
        case VariableProperty::GetVarType::GlobalVariable:
            kind_ = Kind::Global;
            name_ = variable.global.name;
            events.SetOnChangeGlobal(
                receiver, [onChange](const std::string&) { onChange(); }, name_, LISTENER_KEY);
            return;
    }
}

void VariableChangeWatch::Stop(const engine::Object* receiver) {
    VariablesEvents& events = VariablesManager::events;
    switch (kind_) {
        case Kind::Global: events.RemoveChangeGlobal(receiver, name_, LISTENER_KEY); break;
        case Kind::Local: events.RemoveChangeLocal(receiver, object_.Get(), name_, LISTENER_KEY); break;
        case Kind::List: events.StopListenListAny(receiver, object_.Get(), LISTENER_KEY); break;
        case Kind::None: break;
    }
    // With the kind back at None, a further Stop removes nothing, so Stop may also be called when
    // Start found no object.
    kind_ = Kind::None;
    name_.clear();
    object_.Reset();
}

// ---- InputFieldVariable ---------------------------------------------------------------------

void InputFieldVariable::Awake() {
    Super::Awake();
    WakeEventSystem();
}

void InputFieldVariable::Start() {
    Super::Start();
    const engine::Value value = variable.Get(gameObject());
    // An empty variable leaves the field unbound: its text stays as it is and typing is not
    // written back, because the listener is added only below.
    if (value.IsNone()) return;
    // Setting the text before adding the listener keeps this first fill from being written back
    // into the variable.
    SetText(ValueText(value));
    onValueChanged.AddListener(this, LISTENER_KEY, [this](std::string text) { SyncVariable(text); });
    bound_ = true;
}

void InputFieldVariable::OnDestroy() {
    // bound_ records whether Start got as far as adding the listener.
    if (bound_) onValueChanged.RemoveListener(this, LISTENER_KEY);
    bound_ = false;
    Super::OnDestroy();
}

void InputFieldVariable::SyncVariable(const std::string& value) {
    Guarded(this, [&] {
        engine::GameObject* self = gameObject();
        // The type is looked up on each change. For a Number variable the text "12" stores 12 and
        // "abc" stores nothing; for other types the text itself is handed to Set.
        if (variable.GetVariableDataType(self) == DataType::Number) {
            // A half-typed or non-numeric text leaves the number as it was.
            float number = 0;
            if (engine::ParseFloat(value, number)) variable.Set(engine::Value(number), self);
            return;
        }
        variable.Set(engine::Value(value), self);
    });
}

// ---- SliderVariable -------------------------------------------------------------------------

void SliderVariable::Awake() {
    Super::Awake();
    WakeEventSystem();
}

void SliderVariable::Start() {
    Super::Start();
    // The variable wins at start: the slider takes its value before the listener exists, and the
    // watch begins only after both steps.
    TakeVariable();
    onValueChanged.AddListener(this, LISTENER_KEY, [this](float value) { SyncVariableWithValue(value); });
    watch_.Start(this, variable, gameObject(), [this] { TakeVariable(); });
}

void SliderVariable::OnDestroy() {
    // Both callbacks capture this, so they are removed before the base class tears down.
    onValueChanged.RemoveListener(this, LISTENER_KEY);
    watch_.Stop(this);
    Super::OnDestroy();
}

void SliderVariable::SyncVariableWithValue(float value) {
    // The change came from TakeVariable, not from the user, so the variable already holds the
    // value to keep.
    if (syncing_) return;
    Guarded(this, [&] { variable.Set(engine::Value(value), gameObject()); });
}

// The event's arguments are ignored here and in the list form below; both read the variable
// afresh.
void SliderVariable::SyncValueWithVariable(const std::string&) { TakeVariable(); }

void SliderVariable::SyncValueWithList(int, const engine::Value&, const engine::Value&) { TakeVariable(); }

void SliderVariable::TakeVariable() {
    Guarded(this, [&] {
        const engine::Value current = variable.Get(gameObject());
        if (current.IsNone()) return;
        const float number = current.AsFloat();
        // Ends the round trip when the slider's own write comes back through the watch, and avoids
        // setting a value that is already shown.
        if (engine::Mathf::Approximately(number, value())) return;
        // The slider clamps to its range: writing that back would change the variable.
        SyncScope scope(syncing_);
        // With a range of 0 to 10 and a variable of 15, the slider stops at 10; the flag makes
        // SyncVariableWithValue ignore that change, and the variable keeps 15.
        SetValue(number);
    });
}

// ---- ToggleVariable -------------------------------------------------------------------------

void ToggleVariable::Awake() {
    Super::Awake();
    WakeEventSystem();
}

void ToggleVariable::Start() {
    Super::Start();
    // Same order as for the slider: the variable's state is taken first, then user changes are
    // listened to, then variable changes.
    TakeVariable();
    onValueChanged.AddListener(this, LISTENER_KEY, [this](bool state) { SyncVariableWithValue(state); });
    watch_.Start(this, variable, gameObject(), [this] { TakeVariable(); });
}

void ToggleVariable::OnDestroy() {
    onValueChanged.RemoveListener(this, LISTENER_KEY);
    watch_.Stop(this);
    Super::OnDestroy();
}

void ToggleVariable::SyncVariableWithValue(bool state) {
    // Ignores changes raised while TakeVariable is setting the toggle.
    if (syncing_) return;
    Guarded(this, [&] { variable.Set(engine::Value(state), gameObject()); });
}

void ToggleVariable::SyncValueWithVariable(const std::string&) { TakeVariable(); }

void ToggleVariable::SyncValueWithList(int, const engine::Value&, const engine::Value&) { TakeVariable(); }

void ToggleVariable::TakeVariable() {
    Guarded(this, [&] {
        const engine::Value current = variable.Get(gameObject());
        if (current.IsNone()) return;
        const bool state = current.Get<bool>();
        // Equal states need no call, which also ends the echo of the toggle's own write.
        if (state == isOn()) return;
        // A group may keep the toggle on: that refusal must not be written back.
        SyncScope scope(syncing_);
        // If the variable turns false but the group holds this toggle on, the toggle stays on and
        // the variable stays false; the two may differ until the next change.
        SetIsOn(state);
    });
}

}  // namespace Orvane::Variables
