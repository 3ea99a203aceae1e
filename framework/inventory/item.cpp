// Type registration of the item, recipe and merchant assets, and the holder's text.
#include "framework/inventory/item.h"

#include "framework/inventory/merchant.h"
#include "framework/inventory/recipe.h"

namespace Orvane::Inventory {

ENGINE_DEFINE_TYPE(Item, "Orvane.Inventory.Item") {}
ENGINE_DEFINE_TYPE(Recipe, "Orvane.Inventory.Recipe") {}
ENGINE_DEFINE_TYPE(Merchant, "Orvane.Inventory.Merchant") {}

std::string ItemHolder::ToString() const {
    const Item* held = item.Get();
    return held ? held->itemName.content : "(none)";
}

}  // namespace Orvane::Inventory
