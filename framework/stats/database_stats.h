// The stats database: every stat, attribute and status effect of the game, found by resource
// lookup at "Orvane/Databases/DatabaseStats" (an empty database when the game has none).
#pragma once

#include <string_view>
#include <vector>

#include "framework/core/idatabase.h"
#include "framework/stats/stat_definitions.h"

namespace Orvane::Stats {

class DatabaseStats : public Orvane::Core::IDatabase {
    ENGINE_OBJECT(DatabaseStats, Orvane::Core::IDatabase)
public:
    engine::Ref<StatsAsset> statsAsset;
    engine::Ref<AttrsAsset> attrsAsset;
    engine::Ref<StatusEffectsAsset> statusEffectsAsset;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("statsAsset", statsAsset);
        v("attrsAsset", attrsAsset);
        v("statusEffectsAsset", statusEffectsAsset);
    }

    // The arrays as authored (entries may be none); empty when a part is unset.
    const std::vector<engine::Ref<StatAsset>>& GetStatAssets() const;
    const std::vector<engine::Ref<AttrAsset>>& GetAttrAssets() const;
    const std::vector<engine::Ref<StatusEffectAsset>>& GetStatusEffectAssets() const;
    // The first status effect with that identifier, or none.
    StatusEffectAsset* GetStatusEffect(std::string_view uniqueID) const;

    static DatabaseStats* Load() { return LoadDatabase<DatabaseStats>(false); }
};

}  // namespace Orvane::Stats
