// Fires its trigger when a named event is dispatched on the event bus, with the event's invoker
// as target, after storing that invoker. Subscribes before its first frame; unsubscribes the
// same when destroyed.
#pragma once

#include <string>

#include "framework/core/igniter.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

class IgniterEventReceive : public Igniter {
    ENGINE_OBJECT(IgniterEventReceive, Igniter)
public:
    std::string eventName = "my-event";
    Orvane::Variables::VariableProperty storeInvoker;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("eventName", eventName);
        v("storeInvoker", storeInvoker);
    }

    void Start() override;
    void OnDestroy() override;
    // Ignored while the igniter is disabled.
    void OnReceiveEvent(engine::GameObject* invoker);

private:
    // The name subscribed to, so that a later change of eventName still unsubscribes it.
    std::string subscribed_;
    bool subscribedOnce_ = false;
};

}  // namespace Orvane::Core
