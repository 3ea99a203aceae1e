// Bound events for any UI event on its object, authored as a list of entries:
//   "triggers": [ { "eventID": 4, "callback": { "calls": [ { "target": {"ref": 3}, "method": "Open" } ] } } ]
// Code adds listeners with AddListener; they run after the authored entries of their kind. It
// takes every kind of event, so events stop here instead of going on to the object's parents.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_interfaces.h"

namespace engine {

// Stored as numbers in scene files, hence the fixed values.
enum class EventTriggerType : int {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
    ENGINE_OBJECT(EventTrigger, Behaviour)
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        // Listeners get the event data (a PointerEventData for pointer events).
        Event<BaseEventData*> callback;

        template <class V> void Reflect(V& v) {
            v("eventID", eventID);
            v("callback", callback);
        }
    };

    std::vector<Entry> triggers;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("triggers", triggers);
    }

    // Kept apart from `triggers`: an event copied as the entry list grows keeps no listeners.
    Connection AddListener(EventTriggerType id, std::function<void(BaseEventData*)> listener);
    bool RemoveListener(EventTriggerType id, Connection connection);

    void OnPointerEnter(PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Execute(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Execute(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Execute(EventTriggerType::Scroll, e); }
    void OnUpdateSelected(BaseEventData& e) override { Execute(EventTriggerType::UpdateSelected, e); }
    void OnSelect(BaseEventData& e) override { Execute(EventTriggerType::Select, e); }
    void OnDeselect(BaseEventData& e) override { Execute(EventTriggerType::Deselect, e); }
    void OnSubmit(BaseEventData& e) override { Execute(EventTriggerType::Submit, e); }
    void OnCancel(BaseEventData& e) override { Execute(EventTriggerType::Cancel, e); }

private:
    static constexpr int KINDS = static_cast<int>(EventTriggerType::Cancel) + 1;
    void Execute(EventTriggerType id, BaseEventData& data);
    std::array<Event<BaseEventData*>, KINDS> listeners_;
};

}  // namespace engine
