// The stats component: runtime tables, values, modifiers, status effects, events and saves.
#include "framework/stats/stats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "framework/saves/save_load_manager.h"
#include "framework/stats/number_text.h"

namespace Orvane::Stats {

// Keeps one game object's live stats, attributes and status effects, built from the stats database
// the first time they are needed. A stat's value is worked out on each read from its base, an
// optional formula and its modifiers, while an attribute stores a number kept between its minimum
// and the value of the stat it is bound to. A change to a stat fires that entry's own onChange,
// which reclamps the bound attributes, before the component-wide events go out. Effect stacks
// start, run and end through scripts, and these may call back into the component or even reset it;
// generation_ tells running loops that their entries are gone. Saves hold base values, attribute
// values and the age of each stack, and loading writes them over the current tables.
ENGINE_DEFINE_TYPE(Stats, "Orvane.Stats.Stats") {}

namespace {

using Operation = Stats::EventArgs::Operation;
// How a change combines with the current value. Apply treats anything other than SET and ADD as a
// multiplication, so a new mode needs its own case there.
enum How { SET = 0, ADD = 1, MULTIPLY = 2 };

// A missing engine counts as quitting, so OnDestroy does no cleanup when there is no engine left
// to work with.
bool Quitting() {
    engine::Engine* engine = engine::Engine::Current();
    return !engine || engine->isQuitting();
}

// The lower bound is tested first, so a value below min gives min even when max is smaller still.
// NaN fails both comparisons and comes back unchanged, which is why the callers test the result
// with isfinite.
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }

float Apply(int how, float current, float value) {
    switch (how) {
        case SET: return value;
        case ADD: return current + value;
        default: return current * value;
    }
}

// The stats whose formulas are being evaluated right now, to stop a formula that reads itself.
std::vector<const Stats::RuntimeStatData*>& Evaluating() {
    // One list serves every Stats component. It holds pointers to runtime entries, which each
    // component owns for itself, so the same stat read on two components is not mistaken for a
    // loop.
    static std::vector<const Stats::RuntimeStatData*> evaluating;
    return evaluating;
}

// Pushes on construction and pops on destruction, so the list is restored on whichever way the
// scope is left, an exception included. Pops must mirror pushes, and a copied guard would pop
// twice, hence the deleted copies.
struct EvaluatingGuard {
    explicit EvaluatingGuard(const Stats::RuntimeStatData* stat) { Evaluating().push_back(stat); }
    ~EvaluatingGuard() { Evaluating().pop_back(); }
    EvaluatingGuard(const EvaluatingGuard&) = delete;
    EvaluatingGuard& operator=(const EvaluatingGuard&) = delete;
};

}  // namespace

// ---- runtime entries ------------------------------------------------------------------------

Stats::RuntimeStatData::RuntimeStatData(int index, StatAsset* statAsset) : index(index), statAsset(statAsset) {
    // With no asset the entry keeps the defaults its members were declared with. Base value and
    // formula are copied into the entry so that overrides and later changes leave the shared asset
    // alone.
    if (statAsset) {
        baseValue = statAsset->stat.baseValue;
        formula = statAsset->stat.formula;
    }
}

Stats::RuntimeAttrData::RuntimeAttrData(int index, float value, AttrAsset* attrAsset)
    : index(index), value(value), attrAsset(attrAsset) {
    // The bound stat is remembered here because it supplies the upper limit each time the value is
    // clamped.
    if (attrAsset) statAsset = attrAsset->attribute.stat;
}

Stats::RuntimeStefData::RuntimeStefData(StatusEffectAsset* statusEffect) : statusEffect(statusEffect) {}

// Used when loading: times are start times on the engine clock, one per stack, oldest first. An ID
// that the database does not know leaves the entry with no effect and no stacks.
Stats::RuntimeStefData::RuntimeStefData(const std::string& uniqueID, const std::vector<float>& times)
    : statusEffect(DatabaseStats::Load()->GetStatusEffect(uniqueID)) {
    if (!statusEffect) return;
    for (const float time : times) listStatus.emplace_back(time, statusEffect->statusEffect);
}

// ---- initialisation -------------------------------------------------------------------------

void Stats::RequireInit(bool forceInit) {
    // Nearly every public operation calls this first, so the component also works before Awake has
    // run. The three maps are created together, and once they exist an unforced call returns at
    // once.
    if (!forceInit && runtimeStats_ && runtimeAttrs_ && runtimeStefs_) return;
    // The stacks have to be discarded while the old map still holds them, since replacing it below
    // destroys the entries.
    DiscardStacks();
    // Loops that run scripts compare this number with the one they started with, and stop using
    // their entry pointers once it differs.
    ++generation_;
    runtimeStats_ = std::make_unique<OrderedMap<RuntimeStatData>>();
    runtimeAttrs_ = std::make_unique<OrderedMap<RuntimeAttrData>>();
    runtimeStefs_ = std::make_unique<OrderedMap<RuntimeStefData>>();
    // The name caches point straight into the maps just replaced, so they are emptied before
    // anything can look up a name through them.
    statsByName_.clear();
    attrsByName_.clear();

    const DatabaseStats* database = DatabaseStats::Load();
    const auto& stats = database->GetStatAssets();
    // The table from name to ID is built once and survives later resets; only the runtime entries
    // are made anew.
    if (!statsTlb_) {
        statsTlb_ = std::make_unique<TextTable>();
        for (const engine::Ref<StatAsset>& asset : stats)
            if (asset) statsTlb_->emplace(asset->stat.uniqueName, asset->uniqueID);
    }
    for (size_t i = 0; i < stats.size(); ++i)
        if (StatAsset* asset = stats[i].Get())
            runtimeStats_->Set(asset->uniqueID, std::make_unique<RuntimeStatData>(static_cast<int>(i), asset));
    // Caches the entry for each name, so that a normal lookup takes one search instead of two.
    for (const auto& [name, id] : *statsTlb_)
        if (RuntimeStatData* stat = runtimeStats_->Find(id)) statsByName_.emplace(name, stat);
    // Overrides go in before the attributes are built, because an attribute's starting value is
    // computed from its stat. Base and formula are overridden independently, and an override for a
    // stat without an entry is ignored.
    for (const OverrideStatData& change : statsOverrides) {
        RuntimeStatData* stat = runtimeStats_->Find(change.statUniqueID);
        if (!stat) continue;
        if (change.overrideValue) stat->baseValue = change.baseValue;
        if (change.overrideFormula) stat->formula = change.formula;
    }

    const auto& attributes = database->GetAttrAssets();
    if (!attrsTlb_) {
        attrsTlb_ = std::make_unique<TextTable>();
        for (const engine::Ref<AttrAsset>& asset : attributes)
            if (asset) attrsTlb_->emplace(asset->attribute.uniqueName, asset->uniqueID);
    }
    for (size_t i = 0; i < attributes.size(); ++i) {
        AttrAsset* asset = attributes[i].Get();
        if (!asset) continue;
        const Attribute& definition = asset->attribute;
        if (!definition.stat) {
            engine::Debug::LogError(engine::Format("Attribute {0} has no Stat assigned", definition.uniqueName), this);
            continue;
        }
        // GetStat calls RequireInit again, but the maps already exist, so that call returns at
        // once and does not recurse. This works only because the stats are complete by this point.
        const float bound = GetStat(definition.stat->stat.uniqueName);
        // The starting value lies the given share of the way from the minimum to the bound stat's
        // value. With minimum 20, bound 120 and percent 0.5 it is 20 + 100 * 0.5 = 70. Clamp01
        // keeps the share between 0 and 1.
        const float value =
            definition.minValue + (bound - definition.minValue) * engine::Mathf::Clamp01(definition.percent);
        RuntimeAttrData& attr =
            runtimeAttrs_->Set(asset->uniqueID, std::make_unique<RuntimeAttrData>(static_cast<int>(i), value, asset));
        // The listener holds a reference to the attribute entry. It lives in the stat entry, and a
        // reset replaces both maps in one go, so neither side may be rebuilt on its own without
        // renewing this link.
        if (RuntimeStatData* stat = runtimeStats_->Find(definition.stat->uniqueID))
            stat->onChange.AddListener([this, &attr] { Reclamp(attr); });
    }
    for (const auto& [name, id] : *attrsTlb_)
        if (RuntimeAttrData* attr = runtimeAttrs_->Find(id)) attrsByName_.emplace(name, attr);
}

// ---- lookups --------------------------------------------------------------------------------

Stats::RuntimeStatData* Stats::FindStat(std::string_view stat) const {
    // The usual way out. The two-step search below mainly serves to report which table lacks the
    // name, and before initialisation it returns null without logging.
    if (auto known = statsByName_.find(stat); known != statsByName_.end()) return known->second;
    if (!statsTlb_ || !runtimeStats_) return nullptr;
    auto it = statsTlb_->find(stat);
    if (it == statsTlb_->end()) {
        engine::Debug::LogError("Stat " + std::string(stat) + " not present in TLB. Did you remove it?", this);
        return nullptr;
    }
    RuntimeStatData* found = runtimeStats_->Find(it->second);
    if (!found) engine::Debug::LogError("Stat " + std::string(stat) + " not present in RTD. Did you remove it?", this);
    return found;
}

// Follows the same steps as FindStat, against the attribute tables.
Stats::RuntimeAttrData* Stats::FindAttr(std::string_view attribute) const {
    if (auto known = attrsByName_.find(attribute); known != attrsByName_.end()) return known->second;
    if (!attrsTlb_ || !runtimeAttrs_) return nullptr;
    auto it = attrsTlb_->find(attribute);
    if (it == attrsTlb_->end()) {
        engine::Debug::LogError("Attribute " + std::string(attribute) + " not present in TLB. Did you remove it?",
                                this);
        return nullptr;
    }
    RuntimeAttrData* found = runtimeAttrs_->Find(it->second);
    if (!found)
        engine::Debug::LogError("Attribute " + std::string(attribute) + " not present in RTD. Did you remove it?",
                                this);
    return found;
}

// Does not initialise, so before the tables exist it returns null, and the description getters
// fall back to their defaults.
const Stat* Stats::StatDefinition(std::string_view stat) const {
    const RuntimeStatData* found = FindStat(stat);
    return found && found->statAsset ? &found->statAsset->stat : nullptr;
}

const Attribute* Stats::GetAttrDefinition(std::string_view attribute) const {
    const RuntimeAttrData* found = FindAttr(attribute);
    return found && found->attrAsset ? &found->attrAsset->attribute : nullptr;
}

const StatusEffect* Stats::StatusEffectDefinition(std::string_view statusEffectID) const {
    // An effect gets a runtime entry only when it is first applied or loaded, so one this object
    // never had is looked up in the database instead.
    if (runtimeStefs_)
        if (const RuntimeStefData* entry = runtimeStefs_->Find(statusEffectID); entry && entry->statusEffect)
            return &entry->statusEffect->statusEffect;
    const StatusEffectAsset* asset = DatabaseStats::Load()->GetStatusEffect(statusEffectID);
    return asset ? &asset->statusEffect : nullptr;
}

void Stats::Inform(ChangeEvent& event, const std::string& name, EventArgs::Operation operation) {
    // With neither code listeners nor persistent calls there is no need to build the arguments,
    // which copy the name.
    if (event.ListenerCount() == 0 && event.persistentCalls.empty()) return;
    event.Invoke(EventArgs{name, operation});
}

// ---- stats ----------------------------------------------------------------------------------

float Stats::GetStat(std::string_view stat, Stats* target) {
    RequireInit(false);
    const RuntimeStatData* found = FindStat(stat);
    // An unknown stat reads as 0, after FindStat has logged it.
    if (!found) return 0;
    float value = found->baseValue;
    if (const FormulaAsset* formula = found->formula.Get()) {
        // Catches indirect loops as well: if A's formula reads B and B's reads A, the inner read
        // of A finds itself in the list and returns 0, and the outer evaluation goes on with that.
        if (std::find(Evaluating().begin(), Evaluating().end(), found) != Evaluating().end()) {
            engine::Debug::LogError(
                "Stat " + std::string(stat) + ": its formula refers back to the stat itself; the reference reads 0",
                this);
            return 0;
        }
        // Covers the formula only; the entry leaves the list again before the modifiers are
        // applied.
        EvaluatingGuard guard(found);
        value = formula->formula.Calculate(found->baseValue, this, target);
    }
    // Neighbouring percent modifiers are summed and applied as one factor, not compounded. A base
    // of 100 with modifiers listed as +20, 10% and 20% gives 120 * 1.3 = 156, where compounding
    // would give 158.4. SortModifiers keeps equal types side by side so that this holds.
    float percent = 0;
    const std::vector<StatModifier>& modifiers = found->statsModifiers;
    for (size_t i = 0; i < modifiers.size(); ++i) {
        if (modifiers[i].type == StatModifier::EffectType::Contant) {
            value += modifiers[i].value;
            continue;
        }
        percent += modifiers[i].value / 100.0f;
        // The sum is applied at the end of a run of percent modifiers, that is at the last element
        // or before one of another type, and then starts again from 0.
        if (i + 1 == modifiers.size() || modifiers[i + 1].type != StatModifier::EffectType::Percent) {
            value *= 1.0f + percent;
            percent = 0;
        }
    }
    return value;
}

// Shared body of the three base setters. It works on the stored base, not on the value GetStat
// returns, so multiplying by 2 leaves the amounts of constant modifiers as they are.
void Stats::ChangeStatBase(std::string_view stat, float value, int how, bool informCallbacks) {
    RequireInit(false);
    RuntimeStatData* found = FindStat(stat);
    if (!found) return;
    const float next = Apply(how, found->baseValue, value);
    // An infinite or NaN base would spread into each later read and into the bound attributes, so
    // the change is dropped with a warning and no event is sent.
    if (!std::isfinite(next)) {
        engine::Debug::LogWarning("Stat " + std::string(stat) + ": " + NumberText(next) +
                                      " is not a finite number; the base value stays " + NumberText(found->baseValue),
                                  this);
        return;
    }
    found->baseValue = next;
    // Fired whatever informCallbacks says, because bound attributes are reclamped through it. It
    // comes before the public events so that their listeners already see the clamped attributes.
    found->onChange.Invoke();
    if (informCallbacks) {
        Inform(onChangeStat, std::string(stat), Operation::Change);
        // A changed stat can move the limit of several attributes, so the attribute event goes out
        // with an empty name instead of naming one.
        Inform(onChangeAttr, "", Operation::Change);
    }
}

void Stats::SetStatBase(std::string_view stat, float value, bool informCallbacks) {
    ChangeStatBase(stat, value, SET, informCallbacks);
}
void Stats::AddStatBase(std::string_view stat, float value, bool informCallbacks) {
    ChangeStatBase(stat, value, ADD, informCallbacks);
}
void Stats::MultiplyStatBase(std::string_view stat, float value, bool informCallbacks) {
    ChangeStatBase(stat, value, MULTIPLY, informCallbacks);
}

// ---- attributes -----------------------------------------------------------------------------

float Stats::GetAttrValue(std::string_view attribute, Stats*) {
    RequireInit(false);
    const RuntimeAttrData* found = FindAttr(attribute);
    return found ? found->value : 0.0f;
}

// The maximum is the bound stat's current value with formula and modifiers included, so it can
// change without any write to the attribute.
float Stats::GetAttrMaxValue(std::string_view attribute, Stats* target) {
    RequireInit(false);
    const RuntimeAttrData* found = FindAttr(attribute);
    if (!found || !found->statAsset) return 0;
    return GetStat(found->statAsset->stat.uniqueName, target);
}

float Stats::GetAttrValuePercent(std::string_view attribute, Stats* target) {
    const float max = GetAttrMaxValue(attribute, target);
    if (max == 0.0f) return 0;  // no quotient that is not a number
    // The share is counted from 0, not from minValue: a value of 70 with a maximum of 120 gives
    // about 0.58 whatever the minimum is.
    return GetAttrValue(attribute, target) / max;
}

// Shared body of the three attribute setters. The result is clamped before it is stored: 80 plus
// 50 with a maximum of 100 ends at 100, so whatever exceeds the limit is lost and not remembered.
void Stats::ChangeAttr(std::string_view attribute, float value, int how, bool informCallbacks) {
    RequireInit(false);
    RuntimeAttrData* found = FindAttr(attribute);
    if (!found || !found->attrAsset || !found->statAsset) return;
    const Attribute& definition = found->attrAsset->attribute;
    const float next =
        Clamp(Apply(how, found->value, value), definition.minValue, GetStat(found->statAsset->stat.uniqueName));
    // Tested after clamping, so an infinite result that a finite limit has already cut back is
    // accepted, while NaN passes through Clamp and is refused here.
    if (!std::isfinite(next)) {
        engine::Debug::LogWarning("Attribute " + std::string(attribute) + ": " + NumberText(next) +
                                      " is not a finite number; the value stays " + NumberText(found->value),
                                  this);
        return;
    }
    found->value = next;
    found->onChange.Invoke();
    if (informCallbacks && (onChangeAttr.ListenerCount() > 0 || !onChangeAttr.persistentCalls.empty())) {
        // Listeners are called twice for each change, first with an empty name and then with the
        // attribute's own. A listener that reacts to both does its work twice.
        onChangeAttr.Invoke(EventArgs{"", Operation::Change});
        onChangeAttr.Invoke(EventArgs{std::string(attribute), Operation::Change});
    }
}

void Stats::SetAttrValue(std::string_view attribute, float value, bool informCallbacks) {
    ChangeAttr(attribute, value, SET, informCallbacks);
}
void Stats::AddAttrValue(std::string_view attribute, float value, bool informCallbacks) {
    ChangeAttr(attribute, value, ADD, informCallbacks);
}
void Stats::MultiplyAttrValue(std::string_view attribute, float value, bool informCallbacks) {
    ChangeAttr(attribute, value, MULTIPLY, informCallbacks);
}

// Runs when the bound stat changes. A value of 90 drops to 60 when the maximum falls from 100 to
// 60, and stays at 60 when the maximum rises again. The entry's onChange fires even if the number
// is unchanged, because the maximum may have moved.
void Stats::Reclamp(RuntimeAttrData& attr) {
    if (!attr.attrAsset || !attr.statAsset) return;
    const float next = Clamp(attr.value, attr.attrAsset->attribute.minValue, GetStat(attr.statAsset->stat.uniqueName));
    if (std::isfinite(next)) attr.value = next;
    attr.onChange.Invoke();
}

// ---- modifiers ------------------------------------------------------------------------------

namespace {
// GetStat needs modifiers of one type next to each other. The stable sort keeps the order in which
// modifiers of the same type were added.
void SortModifiers(std::vector<StatModifier>& modifiers) {
    std::stable_sort(modifiers.begin(), modifiers.end(),
                     [](const StatModifier& a, const StatModifier& b) { return a.type < b.type; });
}
}  // namespace

void Stats::AddStatModifier(const StatModifier& statModifier, bool informCallbacks) {
    RequireInit(false);
    StatAsset* asset = statModifier.stat.Get();
    if (!asset) {
        engine::Debug::LogError("AddStatModifier: Undefined Stat object", this);
        return;
    }
    // Looked up by the asset's unique ID, not by its name, so the name tables play no part here.
    RuntimeStatData* found = runtimeStats_->Find(asset->uniqueID);
    if (!found) {
        engine::Debug::LogError("Stat " + asset->stat.uniqueName + " not present in RTD. Did you remove it?", this);
        return;
    }
    found->statsModifiers.push_back(statModifier);
    SortModifiers(found->statsModifiers);
    // Modifiers move the stat's value just as a base change does, so the bound attributes have to
    // be reclamped before listeners are told.
    found->onChange.Invoke();
    if (informCallbacks) {
        Inform(onChangeStat, asset->stat.uniqueName, Operation::Add);
        Inform(onChangeAttr, "", Operation::Add);
    }
}

void Stats::RemoveStatModifier(const StatModifier& statModifier, bool informCallbacks) {
    RequireInit(false);
    StatAsset* asset = statModifier.stat.Get();
    if (!asset) {
        engine::Debug::LogError("RemoveStatModifier: Undefined Stat object", this);
        return;
    }
    RuntimeStatData* found = runtimeStats_->Find(asset->uniqueID);
    if (!found) return;
    auto& modifiers = found->statsModifiers;
    // Modifiers have no identity of their own: the first with the same stat and type and nearly
    // the same value is taken. Only one is erased, so a modifier added twice has to be removed
    // twice. Without a match nothing happens and no event is sent.
    auto it = std::find_if(modifiers.begin(), modifiers.end(), [&](const StatModifier& m) {
        return m.stat == statModifier.stat && m.type == statModifier.type &&
               engine::Mathf::Approximately(m.value, statModifier.value);
    });
    if (it == modifiers.end()) return;
    modifiers.erase(it);
    SortModifiers(modifiers);
    found->onChange.Invoke();
    if (informCallbacks) {
        Inform(onChangeStat, asset->stat.uniqueName, Operation::Remove);
        Inform(onChangeAttr, "", Operation::Remove);
    }
}

// ---- status effects -------------------------------------------------------------------------

void Stats::EndOldestStack(RuntimeStefData& entry) {
    // Out of the list before its end script runs, so that a script that adds the effect again
    // finds the list as it will be.
    StatusEffect::Runtime stack = entry.listStatus.front();
    // Stacks are appended as they start, so the front is the oldest. The caller must make sure the
    // list is not empty.
    entry.listStatus.erase(entry.listStatus.begin());
    // Runs on the local copy, since the script may reset the component and destroy the entry.
    // Callers must not touch the entry afterwards without checking that it still exists.
    stack.ExecuteEnd(gameObject());
}

void Stats::AddStatusEffect(StatusEffectAsset* statusEffect, bool informCallbacks) {
    RequireInit(false);
    if (!statusEffect) return;
    RuntimeStefData* entry = runtimeStefs_->Find(statusEffect->uniqueID);
    // The entry is created on first use and stays in the map with an empty list once its stacks
    // have ended.
    if (!entry) entry = &runtimeStefs_->Set(statusEffect->uniqueID, std::make_unique<RuntimeStefData>(statusEffect));
    const StatusEffect& definition = statusEffect->statusEffect;
    // A full effect gives up its oldest stack to make room: with maxStack 3 and three stacks, the
    // first ends and the new one brings the count back to 3. A maxStack of 0 behaves like 1, since
    // removing from an empty list does nothing and the new stack is still added.
    if (static_cast<int>(entry->listStatus.size()) >= definition.maxStack) {
        // This removal is announced even when the caller asked for no callbacks; informCallbacks
        // governs only the event for the added stack.
        RemoveStatusEffect(statusEffect, true);
        // The end script may have reset the component: find the entry again.
        entry = runtimeStefs_->Find(statusEffect->uniqueID);
        if (!entry)
            entry = &runtimeStefs_->Set(statusEffect->uniqueID, std::make_unique<RuntimeStefData>(statusEffect));
    }
    StatusEffect::Runtime stack(engine::Time::time(), definition);
    // Listed before its start script runs, so a script that asks for the stack count already sees
    // this one.
    entry->listStatus.push_back(stack);
    stack.ExecuteStart(gameObject());
    if (informCallbacks) Inform(onChangeStef, definition.uniqueName, Operation::Add);
}

// Ends a single stack, the oldest; further stacks of the same effect stay active. With no stacks
// there is neither a script nor an event.
void Stats::RemoveStatusEffect(StatusEffectAsset* statusEffect, bool informCallbacks) {
    RequireInit(false);
    if (!statusEffect) return;
    RuntimeStefData* entry = runtimeStefs_->Find(statusEffect->uniqueID);
    if (!entry || entry->listStatus.empty()) return;
    EndOldestStack(*entry);
    if (informCallbacks) Inform(onChangeStef, statusEffect->statusEffect.uniqueName, Operation::Remove);
}

void Stats::RemoveStatusEffect(StatusEffect::Type statusEffectType, bool informCallbacks) {
    RequireInit(false);
    // The matching entries are collected before any script runs, because scripts may add entries
    // to the map being walked. The names are copied so the events can still be sent after a reset
    // has destroyed the entries.
    std::vector<RuntimeStefData*> entries;
    std::vector<std::string> names;
    for (size_t i = 0; i < runtimeStefs_->size(); ++i) {
        RuntimeStefData& entry = runtimeStefs_->At(i);
        if (!entry.statusEffect || entry.statusEffect->statusEffect.type != statusEffectType) continue;
        entries.push_back(&entry);
        names.push_back(entry.statusEffect->statusEffect.uniqueName);
    }
    // An end script that resets the component leaves the collected pointers dangling. Both breaks
    // below come before the next use of an entry.
    const unsigned generation = generation_;
    for (RuntimeStefData* entry : entries) {
        // The stacks there were when the removal began: an end script that adds the effect
        // again must not keep this loop going.
        for (size_t n = entry->listStatus.size(); n > 0 && !entry->listStatus.empty(); --n) {
            EndOldestStack(*entry);
            if (generation != generation_) break;
        }
        if (generation != generation_) break;
    }
    if (informCallbacks)
        for (const std::string& name : names) Inform(onChangeStef, name, Operation::Remove);
}

// True for amount stacks or more. An effect that has no entry gives false even when amount is 0.
bool Stats::HasStatusEffect(StatusEffectAsset* statusEffect, int amount) {
    RequireInit(false);
    if (!statusEffect) return false;
    const RuntimeStefData* entry = runtimeStefs_->Find(statusEffect->uniqueID);
    return entry && static_cast<int>(entry->listStatus.size()) >= amount;
}

// The type passed here is a filler: with useType false it is not looked at.
std::vector<std::string> Stats::GetStatusEffects() { return GetStatusEffects(false, StatusEffect::Type::Positive); }

std::vector<std::string> Stats::GetStatusEffects(StatusEffect::Type type) { return GetStatusEffects(true, type); }

std::vector<std::string> Stats::GetStatusEffects(bool useType, StatusEffect::Type type) {
    RequireInit(false);
    std::vector<std::string> ids;
    for (size_t i = 0; i < runtimeStefs_->size(); ++i) {
        const RuntimeStefData& entry = runtimeStefs_->At(i);
        // Effects that have ended keep their empty entries, so presence in the map alone does not
        // mean the effect is active.
        if (entry.listStatus.empty()) continue;
        if (useType && (!entry.statusEffect || entry.statusEffect->statusEffect.type != type)) continue;
        ids.push_back(runtimeStefs_->KeyAt(i));
    }
    return ids;
}

// Being const, it cannot initialise the tables as HasStatusEffect does, so it answers 0 until they
// exist.
int Stats::GetStatusEffectStack(std::string_view statusEffectID) const {
    if (!runtimeStefs_) return 0;
    const RuntimeStefData* entry = runtimeStefs_->Find(statusEffectID);
    return entry ? static_cast<int>(entry->listStatus.size()) : 0;
}

int Stats::GetStatusEffectStack(const StatusEffectAsset* statusEffect) const {
    return statusEffect ? GetStatusEffectStack(statusEffect->uniqueID) : 0;
}

// Calls Discard in place of ExecuteEnd. The lists themselves are not emptied, as the callers are
// about to replace the map or are being destroyed.
void Stats::DiscardStacks() {
    if (!runtimeStefs_) return;
    for (size_t i = 0; i < runtimeStefs_->size(); ++i)
        for (StatusEffect::Runtime& stack : runtimeStefs_->At(i).listStatus) stack.Discard();
}

void Stats::Update() {
    if (!runtimeStefs_) return;
    const float now = engine::Time::time();
    engine::GameObject* self = gameObject();
    std::vector<std::string> lost;
    // Fixed at the start, so entries that scripts add during this pass wait for the next call.
    const size_t count = runtimeStefs_->size();
    const unsigned generation = generation_;
    for (size_t i = 0; i < count && generation == generation_; ++i) {
        RuntimeStefData& entry = runtimeStefs_->At(i);
        if (!entry.statusEffect) continue;
        const StatusEffect& definition = entry.statusEffect->statusEffect;
        // Expired stacks leave the list before any end script runs, so a script sees only those
        // still active and may add new ones.
        std::vector<StatusEffect::Runtime> expired;
        if (definition.hasDuration) {
            // Start times ascend through the list, so checking can stop at the first stack that is
            // still running. The comparison is strict: a stack started at 10 with duration 5 still
            // counts at 15 and goes once the clock is past it.
            while (!entry.listStatus.empty() && entry.listStatus.front().time + definition.duration < now) {
                expired.push_back(entry.listStatus.front());
                entry.listStatus.erase(entry.listStatus.begin());
            }
        }
        // One name per effect, however many of its stacks ran out in this pass, so listeners get a
        // single Remove event for it.
        if (!expired.empty()) lost.push_back(definition.uniqueName);
        for (StatusEffect::Runtime& stack : expired) {
            stack.ExecuteEnd(self);
            if (generation != generation_) break;  // the entry is gone with the old maps
        }
        if (generation != generation_) break;
        // A copy: the scripts may add or end stacks of this effect.
        const std::vector<StatusEffect::Runtime> remaining = entry.listStatus;
        for (const StatusEffect::Runtime& stack : remaining) {
            StatusEffect::Runtime(stack).ExecuteWhileActive(self);
            if (generation != generation_) break;
        }
    }
    // Sent after the walk, so listeners are free to change effects or reset the component. Names
    // gathered before a reset cut the loop short are still announced.
    for (const std::string& name : lost) onChangeStef.Invoke(EventArgs{name, Operation::Remove});
}

// ---- descriptions ---------------------------------------------------------------------------

std::string Stats::GetStatTitle(std::string_view stat) const {
    // The getters in this section share one pattern: an unknown name gives an empty text, a null
    // icon or an opaque mid grey, so callers need no check of their own for text and colour.
    const Stat* definition = StatDefinition(stat);
    return definition ? definition->title.GetText() : std::string();
}
std::string Stats::GetStatShortName(std::string_view stat) const {
    const Stat* definition = StatDefinition(stat);
    return definition ? definition->shortName : std::string();
}
std::string Stats::GetStatDescription(std::string_view stat) const {
    const Stat* definition = StatDefinition(stat);
    return definition ? definition->description.GetText() : std::string();
}
engine::Sprite* Stats::GetStatIcon(std::string_view stat) const {
    const Stat* definition = StatDefinition(stat);
    return definition ? definition->icon.Get() : nullptr;
}
engine::Color Stats::GetStatColor(std::string_view stat) const {
    const Stat* definition = StatDefinition(stat);
    return definition ? definition->color : engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
}
std::string Stats::GetAttrTitle(std::string_view attribute) const {
    const Attribute* definition = GetAttrDefinition(attribute);
    return definition ? definition->title.GetText() : std::string();
}
std::string Stats::GetAttrShortName(std::string_view attribute) const {
    const Attribute* definition = GetAttrDefinition(attribute);
    return definition ? definition->shortName : std::string();
}
std::string Stats::GetAttrDescription(std::string_view attribute) const {
    const Attribute* definition = GetAttrDefinition(attribute);
    return definition ? definition->description.GetText() : std::string();
}
engine::Sprite* Stats::GetAttrIcon(std::string_view attribute) const {
    const Attribute* definition = GetAttrDefinition(attribute);
    return definition ? definition->icon.Get() : nullptr;
}
engine::Color Stats::GetAttrColor(std::string_view attribute) const {
    const Attribute* definition = GetAttrDefinition(attribute);
    return definition ? definition->color : engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
}
// Status effects are looked up by unique ID, whereas the stat and attribute getters take the
// unique name.
std::string Stats::GetStatusEffectTitle(std::string_view statusEffectID) const {
    const StatusEffect* definition = StatusEffectDefinition(statusEffectID);
    return definition ? definition->title.GetText() : std::string();
}
std::string Stats::GetStatusEffectDescription(std::string_view statusEffectID) const {
    const StatusEffect* definition = StatusEffectDefinition(statusEffectID);
    return definition ? definition->description.GetText() : std::string();
}
engine::Sprite* Stats::GetStatusEffectIcon(std::string_view statusEffectID) const {
    const StatusEffect* definition = StatusEffectDefinition(statusEffectID);
    return definition ? definition->icon.Get() : nullptr;
}
engine::Color Stats::GetStatusEffectColor(std::string_view statusEffectID) const {
    const StatusEffect* definition = StatusEffectDefinition(statusEffectID);
    return definition ? definition->color : engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
}

// ---- subscriptions --------------------------------------------------------------------------

namespace {
// With a receiver the listener is registered under that object; without one it is a plain
// listener. Either way the returned connection is what the matching Remove method needs.
engine::Connection Subscribe(Stats::ChangeEvent& event, const engine::Object* receiver, Stats::Callback callback) {
    return receiver ? event.AddListener(receiver, "stats", std::move(callback))
                    : event.AddListener(std::move(callback));
}
}  // namespace

engine::Connection Stats::AddOnChangeStat(const engine::Object* receiver, Callback callback) {
    return Subscribe(onChangeStat, receiver, std::move(callback));
}
void Stats::RemoveOnChangeStat(engine::Connection connection) { onChangeStat.RemoveListener(connection); }
engine::Connection Stats::AddOnChangeAttr(const engine::Object* receiver, Callback callback) {
    return Subscribe(onChangeAttr, receiver, std::move(callback));
}
void Stats::RemoveOnChangeAttr(engine::Connection connection) { onChangeAttr.RemoveListener(connection); }
engine::Connection Stats::AddOnChangeStef(const engine::Object* receiver, Callback callback) {
    return Subscribe(onChangeStef, receiver, std::move(callback));
}
void Stats::RemoveOnChangeStef(engine::Connection connection) { onChangeStef.RemoveListener(connection); }

// ---- lifecycle ------------------------------------------------------------------------------

void Stats::Awake() {
    GlobalID::Awake();
    // Building the tables here matters to the const getters, which do not initialise and would
    // otherwise return their defaults.
    RequireInit(false);
}

void Stats::Start() {
    if (!saveStats) return;
    if (auto* manager = Orvane::Core::SaveLoadManager::Instance()) {
        manager->Initialize(this, Orvane::Core::SaveLoadManager::Normal, false);
        // Set only when a manager was there to register with, so OnDestroy unregisters exactly
        // what was registered.
        registered_ = true;
    }
}

void Stats::OnDestroy() {
    // On exit nothing is unregistered and no stack is discarded.
    if (exitingApplication || Quitting()) return;
    if (saveStats && registered_)
        if (auto* manager = Orvane::Core::SaveLoadManager::Existing()) manager->OnDestroyIGameSave(this);
    registered_ = false;
    DiscardStacks();
}

// ---- saves ----------------------------------------------------------------------------------

std::string Stats::GetUniqueName() { return "stats:" + GetID(); }

const Orvane::Core::SaveRecordType& Stats::GetSaveDataType() { return Orvane::Core::SaveRecordType::Of<SerialData>(); }

std::shared_ptr<Orvane::Core::SaveRecord> Stats::GetSaveData() {
    auto data = std::make_shared<SerialData>();
    // Before initialisation there is nothing to store, and the result is an empty record, not
    // null.
    if (!runtimeStats_) return data;
    const float now = engine::Time::time();
    // Only base values are stored. Modifiers and formulas are not part of the record, so whoever
    // adds modifiers has to add them again after a load.
    for (size_t i = 0; i < runtimeStats_->size(); ++i)
        data->stats.push_back({runtimeStats_->KeyAt(i), runtimeStats_->At(i).baseValue});
    for (size_t i = 0; i < runtimeAttrs_->size(); ++i)
        data->attrs.push_back({runtimeAttrs_->KeyAt(i), runtimeAttrs_->At(i).value});
    // Entries without stacks are written too, with an empty list; loading such a record clears the
    // stacks that effect has at that time.
    for (size_t i = 0; i < runtimeStefs_->size(); ++i) {
        SerialStef stef{runtimeStefs_->KeyAt(i), {}};
        // Stores how long each stack has been running, not when it began, because the clock
        // reading at load time may be unrelated to the one at saving. A stack begun at 88 and
        // saved at 100 is stored as 12.
        for (const StatusEffect::Runtime& stack : runtimeStefs_->At(i).listStatus)
            stef.durationStack.push_back(now - stack.time);
        data->stefs.push_back(std::move(stef));
    }
    return data;
}

// Rebuilds the entries from the database and the overrides, so modifiers, stacks and listeners on
// single entries are lost. Subscriptions to the component-wide events remain.
void Stats::ResetData() { RequireInit(true); }

void Stats::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    // No record means nothing was saved, and the current values stay. A record of another type is
    // an error and throws.
    if (!record) return;
    auto* data = dynamic_cast<SerialData*>(record.get());
    if (!data)
        throw engine::InvalidCastError("Specified cast is not valid: the record of " + GetUniqueName() +
                                       " is not a Stats.SerialData");
    // Not forced, so anything the record does not mention keeps its current value.
    RequireInit(false);
    const float now = engine::Time::time();
    // Identifiers the database no longer has are skipped, each with a warning; a stored value
    // that is not a number (null in the record) keeps the current one.
    for (const SerialStat& saved : data->stats) {
        RuntimeStatData* stat = runtimeStats_->Find(saved.statUniqueID);
        if (!stat) {
            engine::Debug::LogWarning("Stats: the saved stat " + saved.statUniqueID + " is not in the stats database",
                                      this);
            continue;
        }
        if (std::isfinite(saved.baseValue)) stat->baseValue = saved.baseValue;
        // Events sent while loading carry the unique ID, where changes made through the setters
        // carry the unique name.
        Inform(onChangeStat, saved.statUniqueID, Operation::Change);
    }
    for (const SerialAttr& saved : data->attrs) {
        RuntimeAttrData* attr = runtimeAttrs_->Find(saved.statUniqueID);
        if (!attr) {
            engine::Debug::LogWarning(
                "Stats: the saved attribute " + saved.statUniqueID + " is not in the stats database", this);
            continue;
        }
        // Written straight into the entry, without the clamping that ChangeAttr does.
        if (std::isfinite(saved.value)) attr->value = saved.value;
        Inform(onChangeAttr, saved.statUniqueID, Operation::Change);
    }
    for (const SerialStef& saved : data->stefs) {
        // Checked up front, because an entry built from an unknown ID would have no effect behind
        // it.
        if (!DatabaseStats::Load()->GetStatusEffect(saved.stefUniqueID)) {
            engine::Debug::LogWarning(
                "Stats: the saved status effect " + saved.stefUniqueID + " is not in the stats database", this);
            continue;
        }
        std::vector<float> times;
        // Turns each age back into a start time on the present clock. An age of 12 loaded at time
        // 5 gives -7; with a duration of 20 the stack then ends once the clock passes 13, after
        // the 8 seconds it had left.
        for (const float duration : saved.durationStack)
            if (std::isfinite(duration)) times.push_back(now - duration);
        // Loading replaces the running stacks and does not add to them. The old ones are discarded
        // before Set puts the new entry in their place.
        if (RuntimeStefData* previous = runtimeStefs_->Find(saved.stefUniqueID))
            for (StatusEffect::Runtime& stack : previous->listStatus) stack.Discard();
        RuntimeStefData& entry =
            runtimeStefs_->Set(saved.stefUniqueID, std::make_unique<RuntimeStefData>(saved.stefUniqueID, times));
        Inform(onChangeStef, saved.stefUniqueID, Operation::Change);
        // Start scripts may add or end stacks of this effect, so the loop runs over a copy.
        const std::vector<StatusEffect::Runtime> restored = entry.listStatus;
        // The start script runs again for each restored stack, so it must cope with an effect that
        // began in an earlier session.
        for (StatusEffect::Runtime stack : restored) stack.ExecuteStart(gameObject());
    }
}

}  // namespace Orvane::Stats
