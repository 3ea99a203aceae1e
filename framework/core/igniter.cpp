// The igniter base and the start igniter.
#include "framework/core/igniter.h"

#include "engine/core/game_object.h"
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

namespace {
// The trigger on the igniter's own object that lists it, for an igniter that fires before that
// trigger woke (listed before it on the object): the order of components does not matter.
Trigger* OwnTrigger(Igniter& igniter) {
    if (!igniter.gameObject()) return nullptr;
    for (Trigger* t : igniter.gameObject()->GetComponents<Trigger>())
        for (auto& [key, listed] : t->igniters)
            if (listed.Get() == &igniter) return t;
    return nullptr;
}
}  // namespace

void Igniter::ExecuteTrigger(engine::GameObject* target, const std::vector<engine::Value>& parameters) {
    if (!target) target = gameObject();
    Trigger* t = trigger.Get();
    if (!t) t = OwnTrigger(*this);
    if (!t) return;
    // The trigger chooses its igniter when it wakes; firing before that makes it choose now, and
    // an igniter it did not choose stays quiet.
    if (t->PrepareIgniters() && !enabled()) return;
    t->Execute(target, parameters);
}

void Igniter::OnApplicationQuit() { isExitingApplication = true; }

bool Igniter::IsColliderPlayer(const engine::Component* collider) const {
    HookPlayer* player = HookPlayer::Instance();
    return player && collider && collider->gameObject() == player->gameObject();
}

void IgniterStart::Start() { ExecuteTrigger(); }

}  // namespace Orvane::Core
