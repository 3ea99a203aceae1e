// Event triggers.
#include "engine/ui/event_trigger.h"

namespace engine {

ENGINE_DEFINE_TYPE(EventTrigger, "EventTrigger") {}

Connection EventTrigger::AddListener(EventTriggerType id, std::function<void(BaseEventData*)> listener) {
    for (Entry& e : triggers)
        if (e.eventID == id) return e.callback.AddListener(std::move(listener));
    triggers.push_back(Entry{id, {}});
    return triggers.back().callback.AddListener(std::move(listener));
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData& data) {
    // By index, so that entries added by a listener are seen from the next event on.
    size_t count = triggers.size();
    for (size_t i = 0; i < count && i < triggers.size(); ++i)
        if (triggers[i].eventID == id) triggers[i].callback.Invoke(&data);
}

}  // namespace engine
