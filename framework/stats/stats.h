// The numbers of a scene object: its own runtime copy of every stat (base value, formula,
// modifiers), attribute (a value between a minimum and a stat) and status effect (timed stacks
// running scripts) of the stats database, with change events, and its save record "stats:{gid}".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "framework/core/global_id.h"
#include "framework/saves/igame_save.h"
#include "framework/stats/database_stats.h"
#include "framework/stats/stat_definitions.h"

namespace Orvane::Stats {

// Hashing that finds std::string keys by std::string_view without making a string.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
using TextTable = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// Entries in the order they were added (the save arrays and effect lists keep it), looked up by
// identifier; the values stay where they are while the map grows.
template <class V> class OrderedMap {
public:
    V* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    // Replaces an entry of the same key in place.
    V& Set(const std::string& key, std::unique_ptr<V> value) {
        V* raw = value.get();
        if (auto it = index_.find(key); it != index_.end()) {
            for (auto& entry : entries_)
                if (entry.first == key) entry.second = std::move(value);
            it->second = raw;
        } else {
            entries_.emplace_back(key, std::move(value));
            index_.emplace(key, raw);
        }
        return *raw;
    }
    size_t size() const { return entries_.size(); }
    const std::string& KeyAt(size_t i) const { return entries_[i].first; }
    V& At(size_t i) const { return *entries_[i].second; }

private:
    std::vector<std::pair<std::string, std::unique_ptr<V>>> entries_;
    std::unordered_map<std::string, V*, TextHash, std::equal_to<>> index_;
};

class Stats : public Orvane::Core::GlobalID, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(Stats, Orvane::Core::GlobalID)
public:
    struct EventArgs {
        enum class Operation { Add = 0, Remove = 1, Change = 2 };
        std::string name;
        Operation operation = Operation::Change;
    };
    using ChangeEvent = engine::Event<const EventArgs&>;
    using Callback = ChangeEvent::Listener;

    struct OverrideStatData {
        std::string statUniqueID;
        bool overrideValue = false;
        float baseValue = 0;
        bool overrideFormula = false;
        engine::Ref<FormulaAsset> formula;

        template <class V> void Reflect(V& v) {
            v("statUniqueID", statUniqueID);
            v("overrideValue", overrideValue);
            v("baseValue", baseValue);
            v("overrideFormula", overrideFormula);
            v("formula", formula);
        }
    };

    struct RuntimeStatData {
        int index = 0;
        float baseValue = 0;
        engine::Ref<FormulaAsset> formula;
        engine::Ref<StatAsset> statAsset;
        engine::Event<> onChange;
        std::vector<StatModifier> statsModifiers;  // all Contant before all Percent

        RuntimeStatData(int index, StatAsset* statAsset);
    };

    struct RuntimeAttrData {
        int index = 0;
        float value = 0;
        engine::Ref<StatAsset> statAsset;
        engine::Ref<AttrAsset> attrAsset;
        engine::Event<> onChange;

        RuntimeAttrData(int index, float value, AttrAsset* attrAsset);
    };

    struct RuntimeStefData {
        std::vector<StatusEffect::Runtime> listStatus;  // one per stack, oldest first
        engine::Ref<StatusEffectAsset> statusEffect;

        explicit RuntimeStefData(StatusEffectAsset* statusEffect);
        // Restored stacks: one per start time, in order. The asset comes from the database.
        RuntimeStefData(const std::string& uniqueID, const std::vector<float>& times);
    };

    // ---- save record ----------------------------------------------------------------------
    struct SerialStat {
        std::string statUniqueID;
        float baseValue = 0;
        template <class V> void Reflect(V& v) {
            v("statUniqueID", statUniqueID);
            v("baseValue", baseValue);
        }
    };
    struct SerialAttr {
        std::string statUniqueID;  // the attribute's identifier
        float value = 0;
        template <class V> void Reflect(V& v) {
            v("statUniqueID", statUniqueID);
            v("value", value);
        }
    };
    struct SerialStef {
        std::string stefUniqueID;
        std::vector<float> durationStack;  // per stack, the seconds it had been active
        template <class V> void Reflect(V& v) {
            v("stefUniqueID", stefUniqueID);
            v("durationStack", durationStack);
        }
    };
    class SerialData : public Orvane::Core::Serializable<SerialData> {
    public:
        std::vector<SerialStat> stats;
        std::vector<SerialAttr> attrs;
        std::vector<SerialStef> stefs;
        template <class V> void Reflect(V& v) {
            v("stats", stats);
            v("attrs", attrs);
            v("stefs", stefs);
        }
    };

    // ---- fields ---------------------------------------------------------------------------
    bool saveStats = true;
    std::vector<OverrideStatData> statsOverrides;
    ChangeEvent onChangeStat;
    ChangeEvent onChangeAttr;
    ChangeEvent onChangeStef;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("saveStats", saveStats);
        v("statsOverrides", statsOverrides);
    }

    // Stat uniqueName -> StatAsset uniqueID, and the same for attributes; built once.
    const TextTable* STATS_TLB() const { return statsTlb_.get(); }
    const TextTable* ATTRS_TLB() const { return attrsTlb_.get(); }
    // None until initialised.
    const OrderedMap<RuntimeStatData>* runtimeStatsData() const { return runtimeStats_.get(); }
    const OrderedMap<RuntimeAttrData>* runtimeAttrsData() const { return runtimeAttrs_.get(); }
    const OrderedMap<RuntimeStefData>* runtimeStefsData() const { return runtimeStefs_.get(); }

    void RequireInit(bool forceInit = false);

    // ---- stats ----------------------------------------------------------------------------
    // The current value with `target` as the opposite side of the formula: the formula (or the
    // base value), plus the constants, times one plus the percents. Never cached.
    float GetStat(std::string_view stat, Stats* target = nullptr);
    void SetStatBase(std::string_view stat, float value, bool informCallbacks = true);
    void AddStatBase(std::string_view stat, float value, bool informCallbacks = true);
    void MultiplyStatBase(std::string_view stat, float value, bool informCallbacks = true);

    // ---- attributes -----------------------------------------------------------------------
    float GetAttrValue(std::string_view attribute, Stats* target = nullptr);
    float GetAttrMaxValue(std::string_view attribute, Stats* target = nullptr);
    // The value over the maximum; 0 when the maximum is 0.
    float GetAttrValuePercent(std::string_view attribute, Stats* target = nullptr);
    void SetAttrValue(std::string_view attribute, float value, bool informCallbacks = true);
    void AddAttrValue(std::string_view attribute, float value, bool informCallbacks = true);
    void MultiplyAttrValue(std::string_view attribute, float value, bool informCallbacks = true);

    // ---- modifiers ------------------------------------------------------------------------
    void AddStatModifier(const StatModifier& statModifier, bool informCallbacks = true);
    // Removes the first modifier of the same stat and type whose value is approximately equal.
    void RemoveStatModifier(const StatModifier& statModifier, bool informCallbacks = true);

    // ---- status effects -------------------------------------------------------------------
    void AddStatusEffect(StatusEffectAsset* statusEffect, bool informCallbacks = true);
    // One stack, the oldest.
    void RemoveStatusEffect(StatusEffectAsset* statusEffect, bool informCallbacks = true);
    // Every stack of every effect of the type.
    void RemoveStatusEffect(StatusEffect::Type statusEffectType, bool informCallbacks = true);
    bool HasStatusEffect(StatusEffectAsset* statusEffect, int amount = 1);
    // The identifiers of the effects that have at least one stack, in the effect map's order.
    std::vector<std::string> GetStatusEffects();
    std::vector<std::string> GetStatusEffects(StatusEffect::Type type);
    std::vector<std::string> GetStatusEffects(bool useType, StatusEffect::Type type);
    // 0 for an effect without an entry.
    int GetStatusEffectStack(std::string_view statusEffectID) const;
    int GetStatusEffectStack(const StatusEffectAsset* statusEffect) const;

    // ---- descriptions (empty, none or grey for a name that nothing bears) -----------------
    std::string GetStatTitle(std::string_view stat) const;
    std::string GetStatShortName(std::string_view stat) const;
    std::string GetStatDescription(std::string_view stat) const;
    engine::Sprite* GetStatIcon(std::string_view stat) const;
    engine::Color GetStatColor(std::string_view stat) const;
    std::string GetAttrTitle(std::string_view attribute) const;
    std::string GetAttrShortName(std::string_view attribute) const;
    std::string GetAttrDescription(std::string_view attribute) const;
    engine::Sprite* GetAttrIcon(std::string_view attribute) const;
    engine::Color GetAttrColor(std::string_view attribute) const;
    // By the effect asset's identifier; the database's definition when this component has no
    // entry for it.
    std::string GetStatusEffectTitle(std::string_view statusEffectID) const;
    std::string GetStatusEffectDescription(std::string_view statusEffectID) const;
    engine::Sprite* GetStatusEffectIcon(std::string_view statusEffectID) const;
    engine::Color GetStatusEffectColor(std::string_view statusEffectID) const;
    // The attribute's definition (none for a name that nothing bears).
    const Attribute* GetAttrDefinition(std::string_view attribute) const;

    // ---- subscriptions --------------------------------------------------------------------
    // Listeners of a receiver that is destroyed are skipped; the connection removes exactly one.
    engine::Connection AddOnChangeStat(const engine::Object* receiver, Callback callback);
    void RemoveOnChangeStat(engine::Connection connection);
    engine::Connection AddOnChangeAttr(const engine::Object* receiver, Callback callback);
    void RemoveOnChangeAttr(engine::Connection connection);
    engine::Connection AddOnChangeStef(const engine::Object* receiver, Callback callback);
    void RemoveOnChangeStef(engine::Connection connection);

    // ---- lifecycle ------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    // Expiry and repetition of status-effect stacks.
    void Update() override;
    void OnDestroy() override;

    // ---- IGameSave ------------------------------------------------------------------------
    std::string GetUniqueName() override;
    const Orvane::Core::SaveRecordType& GetSaveDataType() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    void ResetData() override;
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;

private:
    RuntimeStatData* FindStat(std::string_view stat) const;
    RuntimeAttrData* FindAttr(std::string_view attribute) const;
    const Stat* StatDefinition(std::string_view stat) const;
    const StatusEffect* StatusEffectDefinition(std::string_view statusEffectID) const;
    void ChangeStatBase(std::string_view stat, float value, int how, bool informCallbacks);
    void ChangeAttr(std::string_view attribute, float value, int how, bool informCallbacks);
    // Clamps an attribute into [minValue, its stat] and fires its change event.
    void Reclamp(RuntimeAttrData& attr);
    // Takes the oldest stack out of the entry and runs its end.
    void EndOldestStack(RuntimeStefData& entry);
    void DiscardStacks();
    void Inform(ChangeEvent& event, const std::string& name, EventArgs::Operation operation);

    std::unique_ptr<TextTable> statsTlb_;
    std::unique_ptr<TextTable> attrsTlb_;
    std::unique_ptr<OrderedMap<RuntimeStatData>> runtimeStats_;
    std::unique_ptr<OrderedMap<RuntimeAttrData>> runtimeAttrs_;
    std::unique_ptr<OrderedMap<RuntimeStefData>> runtimeStefs_;
    // Name to runtime entry, rebuilt with the maps: one lookup per read instead of two.
    std::unordered_map<std::string, RuntimeStatData*, TextHash, std::equal_to<>> statsByName_;
    std::unordered_map<std::string, RuntimeAttrData*, TextHash, std::equal_to<>> attrsByName_;
    bool registered_ = false;
    // Counts the rebuilds of the maps: a script run from a loop over them may reset the
    // component (a load, say), after which the loop must not go on.
    unsigned generation_ = 0;
};

}  // namespace Orvane::Stats
