// The variable text: refreshing and following the variable's changes.
#include "framework/variables/text_variable.h"

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "framework/variables/value_text.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Variables {

// Keeps a text component showing the current value of a variable. Awake and OnEnable each draw the
// text and then attach one listener to VariablesManager::events, chosen by where the variable
// lives; change events lead back to UpdateText, which rebuilds the text from the format. The
// subscription fields record what was attached, and Unsubscribe works from that record alone, so
// Subscribe has to fill it in whenever it attaches something. Disabling and destroying detach the
// listener unless the application is quitting.
ENGINE_DEFINE_TYPE(TextVariable, "Orvane.Variables.TextVariable") {
    type.Method("UpdateText", &TextVariable::UpdateText);
}

namespace {
constexpr const char* LISTENER_KEY = "TextVariable";
}

// A missing engine counts as quitting too, and testing for it before isQuitting() keeps the null
// pointer from being used.
bool TextVariable::Quitting() const {
    engine::Engine* engine = engine::Engine::Current();
    return exitingApplication || !engine || engine->isQuitting();
}

void TextVariable::Awake() {
    Super::Awake();
    UpdateText();
    Subscribe();
}

void TextVariable::OnEnable() {
    Super::OnEnable();
    UpdateText();
    Subscribe();
}

void TextVariable::OnDisable() {
    Super::OnDisable();
    if (Quitting()) return;
    // One last refresh before the listener goes; changes made while disabled are picked up by the
    // refresh in the next OnEnable.
    UpdateText();
    Unsubscribe();
}

void TextVariable::OnDestroy() {
    Super::OnDestroy();
    if (Quitting()) return;
    // Does nothing when OnDisable has already detached the listener, because the record is then
    // None.
    Unsubscribe();
}

void TextVariable::OnApplicationQuit() {
    Super::OnApplicationQuit();
    exitingApplication = true;
}

void TextVariable::UpdateText() {
    if (format.find("{0}") == std::string::npos) {
        text = format;
        return;
    }
    try {
        // With "Gold: {0}" the value takes the place of the braces. Only FormatError is caught
        // below; an exception of another type from reading the variable passes through to the
        // caller.
        text = engine::Format(format, ValueFormatArg(variable.Get(gameObject())));
    } catch (const engine::FormatError& e) {
        // An authoring mistake in the format: say so and show the format as it is.
        engine::Debug::LogError(std::string("TextVariable: ") + e.what(), this);
        text = format;
    }
}

void TextVariable::OnChangeVariable(const std::string& name) {
    // The event's name is matched against the ID the variable has now, not against
    // subscribedName_.
    if (!name.empty() && name == variable.GetVariableID()) UpdateText();
}

void TextVariable::Subscribe() {
    // Awake and the first OnEnable both subscribe: one listener is enough.
    Unsubscribe();
    VariablesEvents& events = VariablesManager::events;
    switch (variable.variableType) {
        case VariableProperty::GetVarType::LocalVariable: {
            engine::GameObject* object = variable.GetLocalVariableGameObject(gameObject());
            // With no object there is nothing to listen to: the record stays None, and the next
            // attempt comes with the next Subscribe.
            if (!object) return;
            subscription_ = Subscription::Local;
            subscribedObject_ = object;
            subscribedName_ = variable.local.name;
            events.SetOnChangeLocal(
                this, [this](const std::string& name) { OnChangeVariable(name); }, object, subscribedName_,
                LISTENER_KEY);
            return;
        }
        case VariableProperty::GetVarType::ListVariable: {
            engine::GameObject* object = variable.GetListVariableGameObject(gameObject());
            if (!object) return;
            subscription_ = Subscription::List;
            subscribedObject_ = object;
            // The callback ignores its arguments and redraws each time, since an element picked by
            // position, such as First, can become another one when the list changes elsewhere.
            events.StartListenListAny(
                this, [this](int, const engine::Value&, const engine::Value&) { UpdateText(); }, object, LISTENER_KEY);
            return;
        }
        default:
            subscription_ = Subscription::Global;
            subscribedName_ = variable.global.name;
            events.SetOnChangeGlobal(
                this, [this](const std::string& name) { OnChangeVariable(name); }, subscribedName_, LISTENER_KEY);
            return;
    }
}

// The removal must be given the same owner, name and key as the registration. The record is
// cleared only after the switch has read it, which makes a second call harmless.
void TextVariable::Unsubscribe() {
    VariablesEvents& events = VariablesManager::events;
    switch (subscription_) {
        case Subscription::Global: events.RemoveChangeGlobal(this, subscribedName_, LISTENER_KEY); break;
        case Subscription::Local:
            events.RemoveChangeLocal(this, subscribedObject_.Get(), subscribedName_, LISTENER_KEY);
            break;
        case Subscription::List: events.StopListenListAny(this, subscribedObject_.Get(), LISTENER_KEY); break;
        case Subscription::None: break;
    }
    subscription_ = Subscription::None;
    subscribedObject_.Reset();
    subscribedName_.clear();
}

}  // namespace Orvane::Variables
