// Event triggers.
#include "engine/ui/event_trigger.h"

namespace engine {

ENGINE_DEFINE_TYPE(EventTrigger, "EventTrigger") {}

Connection EventTrigger::AddListener(EventTriggerType id, std::function<void(BaseEventData*)> listener) {
    const int kind = static_cast<int>(id);
    if (kind < 0 || kind >= KINDS) return 0;
    return listeners_[static_cast<size_t>(kind)].AddListener(std::move(listener));
}

bool EventTrigger::RemoveListener(EventTriggerType id, Connection connection) {
    const int kind = static_cast<int>(id);
    return kind >= 0 && kind < KINDS && listeners_[static_cast<size_t>(kind)].RemoveListener(connection);
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData& data) {
    // By index, so that entries added by a listener are seen from the next event on.
    size_t count = triggers.size();
    for (size_t i = 0; i < count && i < triggers.size(); ++i)
        if (triggers[i].eventID == id) triggers[i].callback.Invoke(&data);
    const int kind = static_cast<int>(id);
    if (kind >= 0 && kind < KINDS) listeners_[static_cast<size_t>(kind)].Invoke(&data);
}

}  // namespace engine
