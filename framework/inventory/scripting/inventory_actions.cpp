// The inventory's item, currency and equip actions.
#include "framework/inventory/scripting/inventory_actions.h"

#include "engine/core/debug.h"
#include "engine/serialization/instantiate.h"
#include "framework/inventory/inventory_manager.h"

namespace Orvane::Inventory {

// Each action turns its configured fields into one call on the inventory manager, except the last,
// which places an item's prefab in the world. They all finish at once and return true, even when
// an item or the manager is missing, and they ignore what the manager returns, so a refused
// operation does not show in the result. Only the equip and unequip actions log an error for
// missing input.
ENGINE_DEFINE_TYPE(ActionInventoryItem, "Orvane.Inventory.ActionInventoryItem") {}
ENGINE_DEFINE_TYPE(ActionInventoryCurrency, "Orvane.Inventory.ActionInventoryCurrency") {}
ENGINE_DEFINE_TYPE(ActionEquip, "Orvane.Inventory.ActionEquip") {}
ENGINE_DEFINE_TYPE(ActionUnequip, "Orvane.Inventory.ActionUnequip") {}
ENGINE_DEFINE_TYPE(ActionInventoryShop, "Orvane.Inventory.ActionInventoryShop") {}
ENGINE_DEFINE_TYPE(ActionInventoryRecipe, "Orvane.Inventory.ActionInventoryRecipe") {}
ENGINE_DEFINE_TYPE(ActionInventoryInstantiate, "Orvane.Inventory.ActionInventoryInstantiate") {}

bool ActionInventoryItem::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    const Item* held = itemHolder.item.Get();
    InventoryManager* manager = InventoryManager::Instance();
    if (!held || !manager) return true;
    switch (operation) {
        case ITEM_ACTION::Add: manager->AddItemToInventory(held->uuid, amount); break;
        case ITEM_ACTION::Substract: manager->SubstractItemFromInventory(held->uuid, amount); break;
        // Consume takes no amount, so the configured one matters only for adding and subtracting.
        case ITEM_ACTION::Consume: manager->ConsumeItem(held->uuid); break;
    }
    return true;
}

bool ActionInventoryCurrency::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    InventoryManager* manager = InventoryManager::Instance();
    if (!manager) return true;
    // Any operation other than Add subtracts.
    if (operation == CURRENCY_OPERATION::Add) manager->AddCurrency(amount);
    else manager->SubstractCurrency(amount);
    return true;
}

bool ActionEquip::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    // The target is required before the character setting is even looked at, since that setting is
    // resolved relative to it.
    if (!target) {
        engine::Debug::LogError(ERR_NO_TARGET, this);
        return true;
    }
    const Item* equipped = item.item.Get();
    InventoryManager* manager = InventoryManager::Instance();
    // The character may still resolve to nothing although the target exists; the action then ends
    // without a log entry.
    engine::GameObject* who = character.GetGameObject(target);
    // Equip checks the slot range: a type outside 0..31 equips nothing.
    if (equipped && manager && who) manager->Equip(who, equipped->uuid, type);
    return true;
}

bool ActionUnequip::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    if (!target) {
        engine::Debug::LogError(ERR_NO_TARGET, this);
        return true;
    }
    InventoryManager* manager = InventoryManager::Instance();
    engine::GameObject* who = character.GetGameObject(target);
    // Removal by type returns before the item is looked at, so an empty item field is an error
    // only when removing by item.
    if (unequip == Operation::Type) {
        if (manager && who) manager->UnequipTypes(who, types);
        return true;
    }
    const Item* worn = item.item.Get();
    // This check comes before the manager and the character are tested, so an empty item is logged
    // even if either of those is missing.
    if (!worn) {
        engine::Debug::LogError(ERR_NO_ITEM, this);
        return true;
    }
    if (manager && who) manager->Unequip(who, worn->uuid);
    return true;
}

bool ActionInventoryShop::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    const Item* ware = item.item.Get();
    InventoryManager* manager = InventoryManager::Instance();
    if (!ware || !manager) return true;
    // Trades with the inventory manager directly and names no merchant, so the purchase does not
    // go through MerchantManager::BuyFromMerchant and no merchant's stock is counted down there.
    if (action == ACTION::Buy) manager->BuyItem(ware->uuid, amount, nullptr);
    else manager->SellItem(ware->uuid, amount, nullptr);
    return true;
}

bool ActionInventoryRecipe::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    const Item* a = item1.item.Get();
    const Item* b = item2.item.Get();
    InventoryManager* manager = InventoryManager::Instance();
    // Both items must be set. Whether a recipe was found or carried out is not reported back, so
    // the actions after this one cannot tell from its result.
    if (a && b && manager) manager->UseRecipe(a->uuid, b->uuid);
    return true;
}

bool ActionInventoryInstantiate::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    const Item* placed = item.item.Get();
    // An unset item and an item without a prefab both end up as null here, and nothing is placed.
    engine::GameObject* prefab = placed ? placed->prefab.Get() : nullptr;
    if (!prefab) return true;
    // `target` is the action's own position setting, resolved relative to the invoker. The
    // inventory is not touched: placing the prefab does not take a unit from the player, so a list
    // that should cost one needs a separate subtract or consume action.
    engine::Instantiate(prefab, target.GetPosition(invoker, Orvane::Core::OffsetSpace::World),
                        engine::Quaternion::identity);
    return true;
}

}  // namespace Orvane::Inventory
