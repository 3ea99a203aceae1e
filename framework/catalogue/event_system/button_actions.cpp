// Pressing, clicking and submitting a ButtonActions.
#include "framework/catalogue/event_system/button_actions.h"

#include "framework/catalogue/event_system/event_system_manager.h"

namespace Orvane::Core {

// Turns left clicks and submits into one press that raises onClick, with Press holding the guard
// for both. A submit also shows the pressed look itself, and a coroutine restores the real look
// after the fade time. holdShownState_ stays set during that wait.
ENGINE_DEFINE_TYPE(ButtonActions, "Orvane.Core.ButtonActions") { type.Method("Press", &ButtonActions::Press); }

void ButtonActions::Awake() {
    Super::Awake();
    if (EventSystemManager* service = EventSystemManager::Instance()) service->Wakeup();
}

void ButtonActions::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke(gameObject());
}

void ButtonActions::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerEventData::InputButton::Left) return;
    Press();
}

void ButtonActions::OnSubmit(engine::BaseEventData&) {
    Press();
    // The press may have disabled or deactivated the button.
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(SelectionState::Pressed, false);
    holdShownState_ = true;
    // Without this stop, the older wait would clear holdShownState_ while the newer press is still
    // being shown.
    if (finishSubmit_ && !finishSubmit_.IsDone()) StopCoroutine(finishSubmit_);
    finishSubmit_ = StartCoroutine(OnFinishSubmit());
}

engine::Routine ButtonActions::OnFinishSubmit() {
    co_yield engine::WaitForSecondsRealtime{colors.fadeDuration};
    holdShownState_ = false;
    // The selection state is read after the wait, so a change made meanwhile is what gets shown.
    DoStateTransition(currentSelectionState(), false);
}

}  // namespace Orvane::Core
