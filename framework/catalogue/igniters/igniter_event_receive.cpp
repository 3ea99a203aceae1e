// The named-event igniter.
#include "framework/catalogue/igniters/igniter_event_receive.h"

#include "framework/catalogue/igniters/igniter_support.h"
#include "framework/core/event_dispatch_manager.h"
#include "framework/core/trigger.h"  // the trigger field needs the whole type

namespace Orvane::Core {

// Bridges the event bus and the trigger: Start registers a callback for the configured event name,
// each dispatch runs OnReceiveEvent, and OnDestroy leaves with the same name, owner and method
// key. The name used at subscription is kept apart from the editable field, and both ends depend
// on it.
ENGINE_DEFINE_TYPE(IgniterEventReceive, "Orvane.Core.IgniterEventReceive") {
    type.Method("OnReceiveEvent", &IgniterEventReceive::OnReceiveEvent);
}

namespace {
constexpr const char* METHOD = "OnReceiveEvent";
}

void IgniterEventReceive::Start() {
    EventDispatchManager* bus = EventDispatchManager::Instance();
    if (!bus) return;
    subscribed_ = eventName;
    // Set only once a bus was found, so OnDestroy has nothing to undo after an early return.
    subscribedOnce_ = true;
    bus->Subscribe(subscribed_, this, METHOD, [this](engine::GameObject* invoker) { OnReceiveEvent(invoker); });
}

void IgniterEventReceive::OnDestroy() {
    if (!subscribedOnce_) return;
    // Never creates the bus just to leave it.
    if (EventDispatchManager* bus = EventDispatchManager::Existing()) bus->Unsubscribe(subscribed_, this, METHOD);
    subscribedOnce_ = false;
}

void IgniterEventReceive::OnReceiveEvent(engine::GameObject* invoker) {
    if (!isActiveAndEnabled()) return;
    // Stored before firing, so the trigger's actions can already read the new invoker.
    IgniterSupport::WriteStore(storeInvoker, engine::Value(invoker), invoker, *this, "storeInvoker");
    ExecuteTrigger(invoker);
}

}  // namespace Orvane::Core
