// One kind of item: the data asset that every inventory, container, shop and save record names
// by its uuid, and the holder through which components and actions store items.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "framework/core/iactions_list.h"
#include "framework/core/iconditions_list.h"
#include "framework/localization/loc_string.h"

namespace Orvane::Inventory {

class Item : public engine::Object {
    ENGINE_OBJECT(Item, engine::Object)
public:
    int uuid = -1;  // 0 never names an item
    Orvane::Localization::LocString itemName;
    Orvane::Localization::LocString itemDescription;
    engine::Color itemColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::Sprite> sprite;
    engine::Ref<engine::GameObject> prefab;
    int price = 0;
    int maxStack = 99;
    float weight = 0;
    int itemTypes = 0;  // type bits
    bool onClick = true;
    bool consumeItem = true;
    // Components on template objects that also carry an Actions: each use runs a fresh copy.
    engine::Ref<Orvane::Core::IActionsList> actionsOnClick;
    bool equipable = false;
    bool fillAllTypes = false;
    engine::Ref<Orvane::Core::IConditionsList> conditionsEquip;
    engine::Ref<Orvane::Core::IActionsList> actionsOnEquip;
    engine::Ref<Orvane::Core::IActionsList> actionsOnUnequip;

    template <class V> void Reflect(V& v) {
        v("uuid", uuid);
        v("itemName", itemName);
        v("itemDescription", itemDescription);
        v("itemColor", itemColor);
        v("sprite", sprite);
        v("prefab", prefab);
        v("price", price);
        v("maxStack", maxStack);
        v("weight", weight);
        v("itemTypes", itemTypes);
        v("onClick", onClick);
        v("consumeItem", consumeItem);
        v("actionsOnClick", actionsOnClick);
        v("equipable", equipable);
        v("fillAllTypes", fillAllTypes);
        v("conditionsEquip", conditionsEquip);
        v("actionsOnEquip", actionsOnEquip);
        v("actionsOnUnequip", actionsOnUnequip);
    }
};

struct ItemHolder {
    engine::Ref<Item> item;

    template <class V> void Reflect(V& v) { v("item", item); }

    // The item's raw name text, or "(none)".
    std::string ToString() const;
};

}  // namespace Orvane::Inventory
