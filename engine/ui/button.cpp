// Buttons.
#include "engine/ui/button.h"

namespace engine {

// Funnels left clicks and submits through Press, which checks the state and fires onClick. A
// submit has no pointer release to end the pressed look, so a coroutine ends it after the fade.
ENGINE_DEFINE_TYPE(Button, "Button") { type.Method("Press", &Button::Press); }

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
    // Listeners called by Press may have switched the button off.
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(SelectionState::Pressed, false);
    holdShownState_ = true;
    StartCoroutine(FinishSubmit());
}

Routine Button::FinishSubmit() {
    co_yield WaitForSecondsRealtime{colors.fadeDuration};
    holdShownState_ = false;
    DoStateTransition(currentSelectionState(), false);
}

}  // namespace engine
