// The base of interactive UI elements: interactable state (its own flag and the canvas groups
// above it), pointer-inside, pressed and selected flags, and the transition that shows the state
// on the target graphic: a colour tint that fades over fadeDuration on the unscaled clock (so it
// also runs while the game is paused), a sprite swap, or animation triggers (sent by name, as
// "SetTrigger", to the object's behaviours, which an animator can take).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    template <class V> void Reflect(V& v) {
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("selectedColor", selectedColor);
        v("disabledColor", disabledColor);
        v("colorMultiplier", colorMultiplier);
        v("fadeDuration", fadeDuration);
    }
};

struct SpriteState {
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;

    template <class V> void Reflect(V& v) {
        v("highlightedSprite", highlightedSprite);
        v("pressedSprite", pressedSprite);
        v("selectedSprite", selectedSprite);
        v("disabledSprite", disabledSprite);
    }
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";

    template <class V> void Reflect(V& v) {
        v("normalTrigger", normalTrigger);
        v("highlightedTrigger", highlightedTrigger);
        v("pressedTrigger", pressedTrigger);
        v("selectedTrigger", selectedTrigger);
        v("disabledTrigger", disabledTrigger);
    }
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    ENGINE_OBJECT(Selectable, Behaviour)
public:
    enum class Transition : int { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    AnimationTriggers animationTriggers;
    bool interactable = true;
    // Unset: the graphic on the same object, found at creation.
    Ref<Graphic> targetGraphic;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("transition", transition);
        v("colors", colors);
        v("spriteState", spriteState);
        v("animationTriggers", animationTriggers);
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Its own flag and the canvas groups above it.
    virtual bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    void SetInteractable(bool value);
    SelectionState currentSelectionState() const;
    bool IsHighlighted() const { return isPointerInside_; }
    bool IsPressed() const { return isActiveAndEnabled() && isPointerDown_; }
    // Makes this the event system's selected object.
    virtual void Select();
    Image* image() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Shows the current state when it differs from the one shown (the UI frame step calls this,
    // so changes of interactable and of canvas groups show without anyone telling).
    void RefreshState();

    // Enabled selectables of the running engine, in the order they were enabled.
    static std::vector<Selectable*> allSelectables();

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransitionToSelectionState();
    virtual void InstantClearState();
    void StartColorTween(Color target, bool instant);

    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
    // While set, RefreshState leaves the shown state alone (a submit shows "pressed" for a while).
    bool holdShownState_ = false;

private:
    SelectionState shown_ = SelectionState::Normal;
};

}  // namespace engine
