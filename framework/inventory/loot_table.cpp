// Rolling a loot table.
#include "framework/inventory/loot_table.h"

#include <algorithm>

#include "engine/core/random.h"

namespace Orvane::Inventory {

ENGINE_DEFINE_TYPE(LootTable, "Orvane.Inventory.LootTable") {}

LootTable::EventLoot& LootTable::EVENT_LOOT() {
    static EventLoot event;
    return event;
}

namespace {

// A uniform integer in [0, total): the engine's integer range while the total fits it, two
// draws beyond (weights are summed in 64 bits, so many large weights cannot wrap).
int64_t Draw(int64_t total) {
    if (total <= 0) return 0;
    if (total <= INT32_MAX) return engine::Random::Range(0, static_cast<int>(total));
    auto& source = engine::Random::Global();
    const uint64_t wide = (static_cast<uint64_t>(source.NextUInt()) << 32) | source.NextUInt();
    return static_cast<int64_t>(wide % static_cast<uint64_t>(total));
}

}  // namespace

LootTable::LootResult LootTable::Get() const {
    struct Entry {
        const Loot* loot;  // none: the no-drop entry
        int64_t weight;
    };
    std::vector<Entry> work;
    work.reserve(loot.size() + 1);
    int64_t total = 0;
    if (noDropWeight > 0) {
        work.push_back({nullptr, noDropWeight});
        total = noDropWeight;
    }
    for (const Loot& entry : loot) {
        // A negative weight would take chances from the others: it counts as 0.
        const int64_t weight = std::max(0, entry.weight);
        work.push_back({&entry, weight});
        total += weight;
    }
    std::stable_sort(work.begin(), work.end(), [](const Entry& a, const Entry& b) { return a.weight > b.weight; });

    int64_t r = Draw(total);
    for (const Entry& entry : work) {
        if (r < entry.weight) {
            if (!entry.loot) return {};
            LootResult result(&entry.loot->item, entry.loot->amount);
            if (!result.item || result.amount <= 0) return {};
            EVENT_LOOT().Invoke(result);
            return result;
        }
        r -= entry.weight;
    }
    return {};
}

}  // namespace Orvane::Inventory
