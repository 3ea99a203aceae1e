// A shop: the wares it sells, each possibly limited in stock, and the factors on the item
// prices when the player buys from it or sells to it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "framework/inventory/item.h"
#include "framework/localization/loc_string.h"
#include "framework/variables/properties.h"

namespace Orvane::Inventory {

class Merchant : public engine::Object {
    ENGINE_OBJECT(Merchant, engine::Object)
public:
    struct Ware {
        ItemHolder item;
        bool limitAmount = false;  // false: unlimited stock
        int maxAmount = 10;  // the starting stock when limited

        template <class V> void Reflect(V& v) {
            v("item", item);
            v("limitAmount", limitAmount);
            v("maxAmount", maxAmount);
        }
    };

    struct Warehouse {
        std::vector<Ware> wares;

        template <class V> void Reflect(V& v) { v("wares", wares); }
    };

    std::string uuid;  // first part of the merchant's stock keys
    Orvane::Localization::LocString title;  // shown by the shop window, in the player's language
    Orvane::Localization::LocString description;
    engine::Ref<engine::GameObject> merchantUI;  // falls back to the database's merchantUIPrefab
    Warehouse warehouse;
    // Both read with the player as invoker, at every purchase, sale and view update.
    Orvane::Variables::NumberProperty purchasePercent{1.0f};
    Orvane::Variables::NumberProperty sellPercent{0.8f};

    template <class V> void Reflect(V& v) {
        v("uuid", uuid);
        v("title", title);
        v("description", description);
        v("merchantUI", merchantUI);
        v("warehouse", warehouse);
        v("purchasePercent", purchasePercent);
        v("sellPercent", sellPercent);
    }
};

}  // namespace Orvane::Inventory
