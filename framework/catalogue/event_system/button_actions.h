// A UI button that raises an event carrying its own scene object: a left click or the submit
// key (while selected) presses it when it is active and interactable.
#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/selectable.h"
#include "framework/core/actions.h"

namespace Orvane::Core {

class ButtonActions : public engine::Selectable, public engine::IPointerClickHandler, public engine::ISubmitHandler {
    ENGINE_OBJECT(ButtonActions, engine::Selectable)
public:
    using ButtonActionsEvent = engine::Event<engine::GameObject*>;

    // For authors only: the button does not run it (onClick says what a press does).
    engine::Ref<Actions> actions;
    ButtonActionsEvent onClick;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("actions", actions);
        v("onClick", onClick);
    }

    // Wakes the event-system service, which the button needs to receive pointer events.
    void Awake() override;

    // Fires onClick with the button's object when active and interactable.
    void Press();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // Also shows the pressed state for one fade duration of the unscaled clock, as a click would.
    void OnSubmit(engine::BaseEventData& eventData) override;

private:
    engine::Routine OnFinishSubmit();
    // A second submit restarts the wait instead of ending the first one early.
    engine::Coroutine finishSubmit_;
};

}  // namespace Orvane::Core
