// The inventory's settings asset: every item kind, the recipes, the names of the 32 item types,
// the window templates and the inventory rules.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math/vector2.h"
#include "engine/render/texture_2d.h"
#include "framework/core/idatabase.h"
#include "framework/inventory/item.h"
#include "framework/inventory/item_type.h"
#include "framework/inventory/recipe.h"
#include "framework/variables/properties.h"

namespace Orvane::Inventory {

class DatabaseInventory : public Orvane::Core::IDatabase {
    ENGINE_OBJECT(DatabaseInventory, Orvane::Core::IDatabase)
public:
    struct InventoryCatalogue {
        std::vector<engine::Ref<Item>> items;  // an entry may be none
        std::vector<engine::Ref<Recipe>> recipes;
        std::vector<ItemType> itemTypes = std::vector<ItemType>(ItemType::MAX);  // index = type number

        template <class V> void Reflect(V& v) {
            v("items", items);
            v("recipes", recipes);
            v("itemTypes", itemTypes);
        }
    };

    struct InventorySettings {
        engine::Ref<engine::GameObject> merchantUIPrefab;
        engine::Ref<engine::GameObject> containerUIPrefab;
        engine::Ref<engine::GameObject> inventoryUIPrefab;
        bool onDragGrabItem = true;
        bool saveInventory = true;
        engine::Ref<engine::Texture2D> cursorDrag;
        engine::Vector2 cursorDragHotspot{0, 0};
        bool dragItemsToCombine = true;
        bool pauseTimeOnUI = false;
        bool canDropItems = true;
        float dropItemMaxDistance = 2;
        bool limitInventoryWeight = false;
        Orvane::Variables::NumberProperty maxInventoryWeight{100.0f};

        template <class V> void Reflect(V& v) {
            v("merchantUIPrefab", merchantUIPrefab);
            v("containerUIPrefab", containerUIPrefab);
            v("inventoryUIPrefab", inventoryUIPrefab);
            v("onDragGrabItem", onDragGrabItem);
            v("saveInventory", saveInventory);
            v("cursorDrag", cursorDrag);
            v("cursorDragHotspot", cursorDragHotspot);
            v("dragItemsToCombine", dragItemsToCombine);
            v("pauseTimeOnUI", pauseTimeOnUI);
            v("canDropItems", canDropItems);
            v("dropItemMaxDistance", dropItemMaxDistance);
            v("limitInventoryWeight", limitInventoryWeight);
            v("maxInventoryWeight", maxInventoryWeight);
        }
    };

    InventoryCatalogue inventoryCatalogue;
    InventorySettings inventorySettings;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("inventoryCatalogue", inventoryCatalogue);
        v("inventorySettings", inventorySettings);
    }

    // The shared asset at "Orvane/Databases/DatabaseInventory", or one default kept for the process.
    static DatabaseInventory* Load() { return LoadDatabase<DatabaseInventory>(false); }

    // Positions in `items` (not uuids), ascending, of the items whose raw name, or else raw
    // description, contains the hint; case is ignored on both sides.
    std::vector<int> GetItemSuggestions(const std::string& hint) const;
    // The shown text of each type's name.
    std::vector<std::string> GetItemTypesNames() const;
    // "id/name" of each type (the name alone without an id), for grouped pickers.
    std::vector<std::string> GetItemTypesIDs() const;
};

}  // namespace Orvane::Inventory
