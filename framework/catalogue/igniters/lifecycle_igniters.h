// Igniters fired by the component's own life: enabled, disabled, seen by a camera or no longer
// seen, and the one that other code fires on purpose (typically a bound event).
#pragma once

#include "engine/render/visibility.h"
#include "framework/core/igniter.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

class IgniterOnEnable : public Igniter {
    ENGINE_OBJECT(IgniterOnEnable, Igniter)
public:
    void OnEnable() override;
};

class IgniterOnDisable : public Igniter {
    ENGINE_OBJECT(IgniterOnDisable, Igniter)
public:
    // Not when destroyed, nor while the application quits.
    void OnDisable() override;
};

class IgniterVisible : public Igniter, public engine::IVisibilityReceiver {
    ENGINE_OBJECT(IgniterVisible, Igniter)
public:
    void OnBecameVisible() override;
};

class IgniterInvisible : public Igniter, public engine::IVisibilityReceiver {
    ENGINE_OBJECT(IgniterInvisible, Igniter)
public:
    void OnBecameInvisible() override;
};

class IgniterInvoke : public Igniter {
    ENGINE_OBJECT(IgniterInvoke, Igniter)
public:
    Orvane::Variables::VariableProperty storeInvoker;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("storeInvoker", storeInvoker);
    }

    using Igniter::ExecuteTrigger;
    // A given target is stored into storeInvoker (for that target) before the trigger fires.
    void ExecuteTrigger(engine::GameObject* target) override;
};

}  // namespace Orvane::Core
