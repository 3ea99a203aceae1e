// Toggles and their groups.
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

// Keeps a toggle's value, its graphic and its group in step. Clicks, submits and code all end in
// Set, which settles the value with the group before it fades the graphic and fires the event. The
// group holds weak references and turns toggles off through their own setters, so Set is
// re-entered on the others while one is being turned on.
ENGINE_DEFINE_TYPE(Toggle, "Toggle") { type.Method("set_isOn", &Toggle::SetIsOn); }
ENGINE_DEFINE_TYPE(ToggleGroup, "ToggleGroup") {}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup(group_.Get());
    PlayEffect(true);
}

void Toggle::OnDisable() {
    // Leaving the group means a disabled toggle no longer counts as one that is on.
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get(); old && old != group) old->UnregisterToggle(this);
    group_ = group;
    if (isActiveAndEnabled()) JoinGroup(group);
}

void Toggle::JoinGroup(ToggleGroup* group) {
    if (!group) return;
    // Registering comes before notifying: each toggle turned off asks the group whether another is
    // on, and must find this one there or it would switch itself back on.
    group->RegisterToggle(this);
    if (isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // isOn_ already holds the new value, so AnyTogglesOn sees the result of the change. If A
        // is the only one on and is turned off, none is left and A goes back on. If B is turned
        // on, A is turned off and stays off because B counts.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* g = graphic.Get();
    if (!g) return;
    g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (const Ref<Toggle>& t : toggles_)
        if (t.SameObject(toggle)) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    for (auto it = toggles_.begin(); it != toggles_.end(); ++it)
        if (it->SameObject(toggle)) {
            toggles_.erase(it);
            return;
        }
}

// The result is a separate list of live toggles, so callbacks may register or unregister while a
// caller loops over it.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* p = t.Get()) out.push_back(p);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : toggles()) {
        if (t == toggle) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, Set would turn the last toggle back on.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> all = toggles();
    if (!allowSwitchOff && !AnyTogglesOn() && !all.empty()) all.front()->SetIsOn(true);
    // More than one on (authored that way): keep the first.
    std::vector<Toggle*> on = ActiveToggles();
    // First means earliest registered, since toggles_ keeps that order.
    if (on.size() > 1) NotifyToggleOn(on.front());
}

}  // namespace engine
