// Current event system, selection and raycasting.
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/input_module.h"
#include "engine/ui/ui_state.h"

namespace engine {

using ui_detail::UIState;

// Tracks which event system is current, which object is selected and which input module runs.
// Systems register in the shared UIState list on enable and leave it on disable; current() takes
// the first live entry. Process picks a module each frame and hands control to it, while
// RaycastAll gathers hits from the enabled raycasters. Event data objects forward selection
// requests to their system, where one guard stops nested changes.
ENGINE_DEFINE_TYPE(EventSystem, "EventSystem") {
    type.Method("SetSelectedGameObject",
                static_cast<void (EventSystem::*)(GameObject*)>(&EventSystem::SetSelectedGameObject));
}

BaseInputModule* BaseEventData::currentInputModule() const {
    return eventSystem_ ? eventSystem_->currentInputModule() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

// Passes itself along, so the select and deselect handlers receive this same event data.
void BaseEventData::SetSelectedObject(GameObject* go) {
    if (eventSystem_) eventSystem_->SetSelectedGameObject(go, this);
}

void EventSystem::OnEnable() {
    if (UIState* s = UIState::Get()) {
        UIState::Add(s->eventSystems, this);
        s->EnsurePointerBlocker();
    }
}

void EventSystem::OnDisable() {
    if (activeModule_) {
        // The reference may outlive its module, hence the second check before the call.
        if (BaseInputModule* m = activeModule_.Get()) m->DeactivateModule();
        activeModule_.Reset();
    }
    if (UIState* s = UIState::Find()) UIState::Remove(s->eventSystems, this);
}

void EventSystem::Start() {
    // A selection made before Start wins over the configured first object.
    if (GameObject* first = firstSelectedGameObject.Get(); first && !selected_) SetSelectedGameObject(first);
}

EventSystem* EventSystem::current() {
    UIState* s = UIState::Find();
    if (!s) return nullptr;
    for (const Ref<EventSystem>& r : s->eventSystems)
        if (EventSystem* e = r.Get()) return e;
    return nullptr;
}

void EventSystem::SetCurrent(EventSystem* system) {
    UIState* s = UIState::Get();
    if (!s) return;
    if (!system) {
        // Null empties the whole list, so current() returns null until a system is registered
        // again.
        s->eventSystems.clear();
        return;
    }
    // Removed before being put in front, so the system is not listed twice.
    UIState::Remove(s->eventSystems, system);
    s->eventSystems.insert(s->eventSystems.begin(), Ref<EventSystem>(system));
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    // Checked before the equality test, so a handler's nested call is refused even for the same
    // object.
    if (selecting_) {
        Debug::LogError("Attempting to select " + (selected ? selected->name : std::string("nothing")) +
                            " while already selecting an object.",
                        this);
        return;
    }
    if (selected_.Get() == selected) return;
    selecting_ = true;
    BaseEventData own(this);
    BaseEventData& data = pointer ? *pointer : own;
    if (GameObject* old = selected_.Get()) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
    // Assigned between the two events: deselect handlers still see the old object as selected,
    // select handlers already see the new one.
    selected_ = selected;
    if (selected) ExecuteEvents::Execute(selected, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    UIState* s = UIState::Find();
    if (!s) return;
    for (BaseRaycaster* r : UIState::Live(s->raycasters))
        if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
    // Stable, so hits that compare equal keep the order in which the raycasters added them.
    std::stable_sort(results.begin(), results.end(), &BaseRaycaster::CompareResults);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = currentInputModule();
    return m && m->IsPointerOverGameObject(pointerId);
}

BaseInputModule* EventSystem::currentInputModule() const {
    // An enabled active module is returned without asking again whether it wants to run; Process
    // makes that decision.
    if (BaseInputModule* m = activeModule_.Get(); m && m->isActiveAndEnabled()) return m;
    for (BaseInputModule* m : GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled() && m->ShouldActivateModule()) return m;
    return nullptr;
}

void EventSystem::Process() {
    BaseInputModule* wanted = nullptr;
    for (BaseInputModule* m : GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled() && m->ShouldActivateModule()) {
            wanted = m;
            // The first willing module wins, so component order sets the priority.
            break;
        }
    BaseInputModule* active = activeModule_.Get();
    if (wanted != active) {
        // The old module is shut down before the new one starts, and the new one still processes
        // input in this same frame.
        if (active) active->DeactivateModule();
        activeModule_ = wanted;
        if (wanted) wanted->ActivateModule();
    }
    if (wanted) wanted->Process();
}

}  // namespace engine
