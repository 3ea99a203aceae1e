// Dispatches a named event with the list's invoker.
#pragma once

#include <string>

#include "framework/core/iaction.h"

namespace Orvane::Core {

// Holds an event name, which Reflect exposes to visitors, and overrides one form of
// InstantExecute; the using line keeps any other base overloads from being hidden.
class ActionDispatchEvent : public IAction {
    ENGINE_OBJECT(ActionDispatchEvent, IAction)
public:
    using IAction::InstantExecute;

    std::string eventName = "my-event";

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("eventName", eventName);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
