#include "engine/core/event.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

void InvokePersistentCall(const PersistentCall& call, const Value* eventArgument) {
    Object* target = call.target.Get();
    if (!target) return;  // the referenced object is gone: nothing to call
    const Value& arg = call.hasArgument ? call.argument : (eventArgument ? *eventArgument : call.argument);
    if (const MethodInfo* m = target->GetType().FindMethod(call.method)) {
        try {
            m->invoke(*target, arg);
        } catch (const std::exception& e) {
            Debug::LogException(e, target);
        }
        return;
    }
    // A call on a game object reaches the components that have the method.
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        go->SendMessage(call.method, arg, SendMessageOptions::RequireReceiver);
        return;
    }
    Debug::LogError("Bound event: " + target->GetType().Name() + " has no method \"" + call.method + "\"", target);
}

}  // namespace engine
