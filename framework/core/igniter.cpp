// The igniter base and the start igniter.
#include "framework/core/igniter.h"

#include "framework/core/hooks.h"
#include "framework/core/trigger.h"

namespace Orvane::Core {

// Turns a signal into a run of the trigger: each shorter form of ExecuteTrigger calls the next
// longer one, and the longest does the firing, after filling in a missing target.
ENGINE_DEFINE_TYPE(Igniter, "Orvane.Core.Igniter") {
    // The cast picks the overload without arguments, since the bare name is ambiguous.
    type.Method("ExecuteTrigger", static_cast<void (Igniter::*)()>(&Igniter::ExecuteTrigger));
}
ENGINE_DEFINE_TYPE(IgniterStart, "Orvane.Core.IgniterStart") {}

const std::vector<engine::Value> Igniter::NO_OBJECT;

void Igniter::Setup(Trigger* owner) { trigger = owner; }

void Igniter::ExecuteTrigger() { ExecuteTrigger(nullptr); }

void Igniter::ExecuteTrigger(engine::GameObject* target) { ExecuteTrigger(target, NO_OBJECT); }

void Igniter::ExecuteTrigger(engine::GameObject* target, const std::vector<engine::Value>& parameters) {
    if (!target) target = gameObject();
    // With no trigger set, or one already destroyed, the signal is dropped.
    if (Trigger* t = trigger.Get()) t->Execute(target, parameters);
}

void Igniter::OnApplicationQuit() { isExitingApplication = true; }

bool Igniter::IsColliderPlayer(const engine::Component* collider) const {
    HookPlayer* player = HookPlayer::Instance();
    return player && collider && collider->gameObject() == player->gameObject();
}

void IgniterStart::Start() { ExecuteTrigger(); }

}  // namespace Orvane::Core
