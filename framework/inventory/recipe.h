// A recipe combines two items; what it produces is whatever its action list does.
#pragma once

#include <cstddef>

#include "engine/core/object.h"
#include "framework/core/iactions_list.h"
#include "framework/inventory/item.h"

namespace Orvane::Inventory {

class Recipe : public engine::Object {
    ENGINE_OBJECT(Recipe, engine::Object)
public:
    // An unordered pair of item uuids: (a, b) and (b, a) name the same recipe.
    struct Key {
        int item1 = 0;
        int item2 = 0;

        Key() = default;
        Key(int first, int second) : item1(first), item2(second) {}

        int GetHashCode() const noexcept { return item1 ^ item2; }
        bool operator==(const Key& other) const noexcept {
            return (item1 == other.item1 && item2 == other.item2) || (item1 == other.item2 && item2 == other.item1);
        }

        struct Hash {
            std::size_t operator()(const Key& key) const noexcept {
                return static_cast<std::size_t>(static_cast<unsigned>(key.GetHashCode()));
            }
        };
    };

    ItemHolder itemToCombineA;
    int amountA = 1;
    ItemHolder itemToCombineB;
    int amountB = 1;
    bool removeItemsOnCraft = true;
    engine::Ref<Orvane::Core::IActionsList> actionsList;

    template <class V> void Reflect(V& v) {
        v("itemToCombineA", itemToCombineA);
        v("amountA", amountA);
        v("itemToCombineB", itemToCombineB);
        v("amountB", amountB);
        v("removeItemsOnCraft", removeItemsOnCraft);
        v("actionsList", actionsList);
    }
};

}  // namespace Orvane::Inventory
