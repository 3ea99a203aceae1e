// Selection states and their transitions.
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_state.h"

namespace engine {

using ui_detail::UIState;

// Combines the interactable, pressed, selected and pointer-inside conditions into one state and
// shows it on the target graphic. Pointer and selection events set a flag and then call
// EvaluateAndTransitionToSelectionState, while RefreshState picks up changes that arrive without
// an event. Both end in DoStateTransition, which records the state in shown_ and applies the tint,
// sprite or triggers. Enabling shows the current state at once, and disabling clears the flags and
// the visuals through InstantClearState.
ENGINE_DEFINE_TYPE(Selectable, "Selectable") {
    type.Method("Select", &Selectable::Select);
    type.Method("set_interactable", &Selectable::SetInteractable);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (UIState* s = UIState::Get()) UIState::Add(s->selectables, this);
    EventSystem* es = EventSystem::current();
    // The object may already be selected when this component is enabled, in which case no later
    // OnSelect can be relied on to set the flag.
    if (es && es->currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    isPointerDown_ = false;
    // Instant, so the element appears in its proper state instead of fading into it.
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
    if (UIState* s = UIState::Find()) UIState::Remove(s->selectables, this);
    InstantClearState();
}

std::vector<Selectable*> Selectable::allSelectables() {
    UIState* s = UIState::Find();
    return s ? UIState::Live(s->selectables) : std::vector<Selectable*>{};
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // Does nothing while the component is disabled; OnEnable then works out the state afresh.
    RefreshState();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority. A selected element under the pointer shows Selected
    // rather than Highlighted, and pressing it shows Pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Leaves the selection alone while the event system is in the middle of changing it, so a
    // selection handler cannot start a nested change here.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

// Null when the target graphic is unset or is not an Image, which makes a sprite swap do nothing.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.Get()); }

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable() && eventData.eventSystem())
        eventData.eventSystem()->SetSelectedGameObject(gameObject(), &eventData);
    // Set even when the element is not interactable. The state still reads Disabled, but becomes
    // Pressed if interaction is allowed again before the release.
    isPointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::RefreshState() {
    if (!isActiveAndEnabled() || holdShownState_) return;
    SelectionState state = currentSelectionState();
    // Comparing with shown_ keeps repeated calls from restarting the colour fade or sending the
    // triggers again.
    if (state != shown_) DoStateTransition(state, false);
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    // Events on a non-interactable element update their flags but change nothing on screen; the
    // Disabled look comes from RefreshState or OnEnable. Unlike RefreshState, this ignores
    // holdShownState_ and applies the state even if it is already shown.
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::StartColorTween(Color target, bool instant) {
    if (Graphic* g = targetGraphic.Get()) g->CrossFadeColor(target, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // Returning before shown_ is written keeps it equal to the last state really applied.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    shown_ = state;
    Color tint;
    // Stays null for Normal, so a sprite swap then removes the override set by an earlier state.
    Sprite* sprite = nullptr;
    const std::string* trigger = nullptr;
    switch (state) {
        case SelectionState::Normal:
            tint = colors.normalColor;
            trigger = &animationTriggers.normalTrigger;
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            sprite = spriteState.highlightedSprite.Get();
            trigger = &animationTriggers.highlightedTrigger;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            sprite = spriteState.pressedSprite.Get();
            trigger = &animationTriggers.pressedTrigger;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            sprite = spriteState.selectedSprite.Get();
            trigger = &animationTriggers.selectedTrigger;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            sprite = spriteState.disabledSprite.Get();
            trigger = &animationTriggers.disabledTrigger;
            break;
    }
    switch (transition) {
        case Transition::None: break;
        case Transition::ColorTint: StartColorTween(tint * colors.colorMultiplier, instant); break;
        case Transition::SpriteSwap:
            if (Image* img = image()) img->SetOverrideSprite(sprite);
            break;
        case Transition::Animation:
            // Clears the other states' triggers so that one left pending cannot fire after this
            // change. The comparison is by address, so two states sharing a trigger name reset it
            // here; sending the set afterwards makes it the last word.
            for (const std::string* t : {&animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger,
                                         &animationTriggers.pressedTrigger, &animationTriggers.selectedTrigger,
                                         &animationTriggers.disabledTrigger})
                if (t != trigger && !t->empty())
                    gameObject()->SendMessage("ResetTrigger", Value(*t), SendMessageOptions::DontRequireReceiver);
            if (!trigger->empty())
                gameObject()->SendMessage("SetTrigger", Value(*trigger), SendMessageOptions::DontRequireReceiver);
            break;
    }
}

// Applies the neutral look directly, since DoStateTransition returns early once the object is
// inactive in the hierarchy, as it can be during OnDisable.
void Selectable::InstantClearState() {
    isPointerInside_ = false;
    isPointerDown_ = false;
    hasSelection_ = false;
    holdShownState_ = false;
    shown_ = SelectionState::Normal;
    switch (transition) {
        case Transition::None: break;
        // White rather than normalColor, so no tint from this component stays on the graphic while
        // it is disabled.
        case Transition::ColorTint: StartColorTween(Color::white, true); break;
        case Transition::SpriteSwap:
            if (Image* img = image()) img->SetOverrideSprite(nullptr);
            break;
        case Transition::Animation:
            if (gameObject() && !animationTriggers.normalTrigger.empty())
                gameObject()->SendMessage("SetTrigger", Value(animationTriggers.normalTrigger),
                                          SendMessageOptions::DontRequireReceiver);
            break;
    }
}

}  // namespace engine
