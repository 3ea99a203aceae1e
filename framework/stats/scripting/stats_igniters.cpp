// The stats igniters.
#include "framework/stats/scripting/stats_igniters.h"

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/math/mathf.h"
#include "framework/core/trigger.h"  // the trigger field needs the whole type
#include "framework/stats/scripting/stats_actions.h"

namespace Orvane::Stats {

// Turns change notifications of a Stats component into trigger runs. Start finds the component,
// remembers it and subscribes; OnNotification decides whether the change matches the chosen
// detection and runs the trigger with the object that owns the Stats; OnDestroy unsubscribes. The
// stat and attribute igniters also keep the last value seen, since they compare numbers, while the
// status effect igniter judges by the event itself.
ENGINE_DEFINE_TYPE(IgniterStatChange, "Orvane.Stats.IgniterStatChange") {}
ENGINE_DEFINE_TYPE(IgniterAttrChange, "Orvane.Stats.IgniterAttrChange") {}
ENGINE_DEFINE_TYPE(IgniterStefChange, "Orvane.Stats.IgniterStefChange") {}

namespace {

// A missing engine counts as quitting, and it is tested before isQuitting is called on it.
bool Quitting(const Orvane::Core::Igniter& igniter) {
    engine::Engine* engine = engine::Engine::Current();
    return igniter.isExitingApplication || !engine || engine->isQuitting();
}

// Going from 100 to 80 satisfies OnChange and OnDecrease. Only OnChange tolerates tiny
// differences; the other two compare exactly.
template <class D> bool Detected(D detect, float current, float last) {
    switch (detect) {
        case D::OnChange: return !engine::Mathf::Approximately(current, last);
        case D::OnIncrease: return current > last;
        case D::OnDecrease: return current < last;
    }
    return false;
}

}  // namespace

// ---- stat -----------------------------------------------------------------------------------

void IgniterStatChange::Start() {
    Stats* stats = RequiredStats(target, gameObject(), "Trigger Stat Change: ", this);
    if (!stats) return;
    if (!stat) {
        engine::Debug::LogError("Trigger Stat Change: No stat defined", this);
        return;
    }
    component = stats;
    // The baseline is read before subscribing, so the first notification is compared with the real
    // starting value and not with 0.
    value = stats->GetStat(stat->stat.uniqueName);
    // The handler captures this, which is why OnDestroy has to remove the connection.
    connection_ = stats->AddOnChangeStat(this, [this](const Stats::EventArgs&) { OnNotification(); });
}

// The event's details are ignored: the stat is read again, so a notification that left it
// unchanged doesn't fire.
void IgniterStatChange::OnNotification() {
    Stats* stats = component.Get();
    if (!stats || !stat) return;
    const float current = stats->GetStat(stat->stat.uniqueName);
    const bool fire = Detected(detect, current, value);
    // Stored before the trigger runs, so that if its actions change the stat again, the nested
    // notification compares with the new value. It is stored even without firing: under
    // OnIncrease, 10 to 8 is silent, but 8 to 9 then fires.
    value = current;
    if (fire) ExecuteTrigger(stats->gameObject());
}

void IgniterStatChange::OnDestroy() {
    if (Quitting(*this)) return;
    // The component is empty when Start gave up early, and then there is nothing to disconnect.
    if (Stats* stats = component.Get()) stats->RemoveOnChangeStat(connection_);
}

// ---- attribute ------------------------------------------------------------------------------

void IgniterAttrChange::Start() {
    Stats* stats = RequiredStats(target, gameObject(), "Trigger Attr Change: ", this);
    if (!stats) return;
    if (!attribute) {
        engine::Debug::LogError("Trigger Attr Change: No attribute defined", this);
        return;
    }
    component = stats;
    value = stats->GetAttrValue(attribute->attribute.uniqueName);
    connection_ = stats->AddOnChangeAttr(this, [this](const Stats::EventArgs&) { OnNotification(); });
}

void IgniterAttrChange::OnNotification() {
    Stats* stats = component.Get();
    if (!stats || !attribute) return;
    const float current = stats->GetAttrValue(attribute->attribute.uniqueName);
    const bool fire = Detected(detect, current, value);
    // As for stats, the new baseline must be in place before ExecuteTrigger can cause another
    // notification.
    value = current;
    if (fire) ExecuteTrigger(stats->gameObject());
}

void IgniterAttrChange::OnDestroy() {
    if (Quitting(*this)) return;
    if (Stats* stats = component.Get()) stats->RemoveOnChangeAttr(connection_);
}

// ---- status effect --------------------------------------------------------------------------

void IgniterStefChange::Start() {
    Stats* stats = RequiredStats(target, gameObject(), "Trigger Status Effect Change: ", this);
    if (!stats) return;
    component = stats;
    // No baseline is taken and no effect is required: an empty statusEffect lets notifications
    // about any effect through.
    connection_ = stats->AddOnChangeStef(this, [this](const Stats::EventArgs& args) { OnNotification(args); });
}

void IgniterStefChange::OnNotification(const Stats::EventArgs& args) {
    Stats* stats = component.Get();
    if (!stats) return;
    using Operation = Stats::EventArgs::Operation;
    // Add and Remove name the effect by its uniqueName, a load's Change by the asset's uniqueID.
    if (const StatusEffectAsset* asset = statusEffect.Get()) {
        const std::string& expected =
            args.operation == Operation::Change ? asset->uniqueID : asset->statusEffect.uniqueName;
        if (args.name != expected) return;
    }
    // OnChange is narrower here than in the other igniters: it matches only the Change operation,
    // so an Add or a Remove doesn't fire it.
    const bool fire = (detect == Detection::OnIncrease && args.operation == Operation::Add) ||
                      (detect == Detection::OnDecrease && args.operation == Operation::Remove) ||
                      (detect == Detection::OnChange && args.operation == Operation::Change);
    if (fire) ExecuteTrigger(stats->gameObject());
}

void IgniterStefChange::OnDestroy() {
    if (Quitting(*this)) return;
    if (Stats* stats = component.Get()) stats->RemoveOnChangeStef(connection_);
}

}  // namespace Orvane::Stats
