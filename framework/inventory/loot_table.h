// A loot table: a data asset that, when rolled, picks at most one entry by weighted chance
// (an extra weight for nothing at all) and announces every result that drops on one event.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/inventory/item.h"

namespace Orvane::Inventory {

class LootTable : public engine::Object {
    ENGINE_OBJECT(LootTable, engine::Object)
public:
    struct Loot {
        ItemHolder item;
        int amount = 1;
        int weight = 1;

        Loot() = default;
        Loot(const ItemHolder* holder, int amount, int weight)
            : item(holder ? *holder : ItemHolder{}), amount(amount), weight(weight) {}

        template <class V> void Reflect(V& v) {
            v("item", item);
            v("amount", amount);
            v("weight", weight);
        }
    };

    struct LootResult {
        engine::Ref<Item> item;  // none when nothing dropped
        int amount = 0;

        LootResult() = default;
        LootResult(const ItemHolder* holder, int amount)
            : item(holder ? holder->item : engine::Ref<Item>{}), amount(amount) {}
    };

    using EventLoot = engine::Event<LootResult>;
    using Listener = EventLoot::Listener;

    // Fired with every result that drops, from any table.
    static EventLoot& EVENT_LOOT();

    int noDropWeight = 0;  // only values above 0 count
    std::vector<Loot> loot;

    template <class V> void Reflect(V& v) {
        v("noDropWeight", noDropWeight);
        v("loot", loot);
    }

    // One roll on the engine's random source.
    LootResult Get() const;

    static engine::Connection AddListener(Listener callback) { return EVENT_LOOT().AddListener(std::move(callback)); }
    static engine::Connection AddListener(const engine::Object* receiver, std::string_view key, Listener callback) {
        return EVENT_LOOT().AddListener(receiver, key, std::move(callback));
    }
    static void RemoveListener(engine::Connection id) { EVENT_LOOT().RemoveListener(id); }
    static void RemoveListener(const engine::Object* receiver, std::string_view key) {
        EVENT_LOOT().RemoveListener(receiver, key);
    }
};

}  // namespace Orvane::Inventory
