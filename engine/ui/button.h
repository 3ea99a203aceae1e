// A push button: onClick fires for a left click that went down and up on it, and for the submit
// key while it is selected, when it is active and interactable.
#pragma once

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_OBJECT(Button, Selectable)
public:
    Event<> onClick;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("onClick", onClick);
    }

    // Fires onClick when active and interactable.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    // Shows the pressed state for one fade duration (unscaled), as a click would.
    void OnSubmit(BaseEventData& eventData) override;

private:
    Routine FinishSubmit();
};

}  // namespace engine
