// An on/off switch: a click or the submit key flips it; its graphic (a checkmark) fades in and
// out with it. Toggles in a ToggleGroup are exclusive: turning one on turns the others off.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_OBJECT(Toggle, Selectable)
public:
    enum class ToggleTransition : int { None = 0, Fade = 1 };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("toggleTransition", toggleTransition);
        v("graphic", graphic);
        v("group", group_);
        v("onValueChanged", onValueChanged);
        v("isOn", isOn_);
    }

    void OnEnable() override;
    void OnDisable() override;

    bool isOn() const noexcept { return isOn_; }
    // Fires onValueChanged when the value changes; a group may refuse to turn the last toggle off.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void InternalToggle();
    void PlayEffect(bool instant);
    void JoinGroup(ToggleGroup* group);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
    ENGINE_OBJECT(ToggleGroup, Behaviour)
public:
    bool allowSwitchOff = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("allowSwitchOff", allowSwitchOff);
    }

    void Start() override;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Without switching off allowed, one toggle (the first) is on when any are registered.
    void EnsureValidState();

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
