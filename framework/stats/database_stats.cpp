// The stats database and the asset types of the definitions.
#include "framework/stats/database_stats.h"

namespace Orvane::Stats {

// Registers the stats asset types under their names and gives read access to the definition lists
// of the database. The three list getters return references, either into the linked asset or to a
// shared empty list, so callers can loop without checking whether a part is set. GetStatusEffect
// builds on the last of them.
ENGINE_DEFINE_TYPE(DatabaseStats, "Orvane.Stats.DatabaseStats") {}
ENGINE_DEFINE_TYPE(StatAsset, "Orvane.Stats.StatAsset") {}
ENGINE_DEFINE_TYPE(AttrAsset, "Orvane.Stats.AttrAsset") {}
ENGINE_DEFINE_TYPE(StatusEffectAsset, "Orvane.Stats.StatusEffectAsset") {}
ENGINE_DEFINE_TYPE(StatsAsset, "Orvane.Stats.StatsAsset") {}
ENGINE_DEFINE_TYPE(AttrsAsset, "Orvane.Stats.AttrsAsset") {}
ENGINE_DEFINE_TYPE(StatusEffectsAsset, "Orvane.Stats.StatusEffectsAsset") {}

namespace {
template <class T> const std::vector<engine::Ref<T>>& Empty() {
    // One static list per element type, so the returned reference stays valid after the call.
    static const std::vector<engine::Ref<T>> none;
    return none;
}
}  // namespace

const std::vector<engine::Ref<StatAsset>>& DatabaseStats::GetStatAssets() const {
    return statsAsset ? statsAsset->stats : Empty<StatAsset>();
}

const std::vector<engine::Ref<AttrAsset>>& DatabaseStats::GetAttrAssets() const {
    return attrsAsset ? attrsAsset->attributes : Empty<AttrAsset>();
}

const std::vector<engine::Ref<StatusEffectAsset>>& DatabaseStats::GetStatusEffectAssets() const {
    return statusEffectsAsset ? statusEffectsAsset->statusEffects : Empty<StatusEffectAsset>();
}

StatusEffectAsset* DatabaseStats::GetStatusEffect(std::string_view uniqueID) const {
    // A linear search on every call; empty entries are skipped before uniqueID is read, and the
    // first of several equal identifiers wins.
    for (const engine::Ref<StatusEffectAsset>& asset : GetStatusEffectAssets())
        if (asset && asset->uniqueID == uniqueID) return asset.Get();
    return nullptr;
}

}  // namespace Orvane::Stats
