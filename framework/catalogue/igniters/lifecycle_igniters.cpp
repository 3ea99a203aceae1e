// The lifecycle, visibility and invoke igniters.
#include "framework/catalogue/igniters/lifecycle_igniters.h"

#include "framework/catalogue/igniters/igniter_support.h"
#include "framework/core/trigger.h"  // the trigger field needs the whole type

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(IgniterOnEnable, "Orvane.Core.IgniterOnEnable") {}
ENGINE_DEFINE_TYPE(IgniterOnDisable, "Orvane.Core.IgniterOnDisable") {}
ENGINE_DEFINE_TYPE(IgniterVisible, "Orvane.Core.IgniterVisible") {}
ENGINE_DEFINE_TYPE(IgniterInvisible, "Orvane.Core.IgniterInvisible") {}
ENGINE_DEFINE_TYPE(IgniterInvoke, "Orvane.Core.IgniterInvoke") {
    type.Method("ExecuteTrigger",
                static_cast<void (IgniterInvoke::*)(engine::GameObject*)>(&IgniterInvoke::ExecuteTrigger));
}

void IgniterOnEnable::OnEnable() { ExecuteTrigger(); }

void IgniterOnDisable::OnDisable() {
    // Being destroyed (with the object, its scene or the engine) is not being disabled: the
    // trigger's items may be going at the same time.
    const engine::GameObject* go = gameObject();
    if (isExitingApplication || IsBeingDestroyed() || (go && go->IsBeingDestroyed())) return;
    ExecuteTrigger();
}

void IgniterVisible::OnBecameVisible() { ExecuteTrigger(); }

void IgniterInvisible::OnBecameInvisible() { ExecuteTrigger(); }

void IgniterInvoke::ExecuteTrigger(engine::GameObject* target) {
    if (engine::IsAlive(target))
        IgniterSupport::WriteStore(storeInvoker, engine::Value(target), target, *this, "storeInvoker");
    Igniter::ExecuteTrigger(target);
}

}  // namespace Orvane::Core
