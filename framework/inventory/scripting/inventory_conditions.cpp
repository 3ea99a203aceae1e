// The inventory's conditions.
#include "framework/inventory/scripting/inventory_conditions.h"

#include <cstdint>

#include "framework/inventory/inventory_manager.h"

namespace Orvane::Inventory {

// Answers yes-or-no questions about the player's holdings and a character's equipment by asking
// the inventory manager at the moment of the check, with no result kept. Each Check returns false
// when an item it needs or the manager is none, so an empty setting blocks rather than passes.
// Items are identified by uuid, not by pointer.
ENGINE_DEFINE_TYPE(ConditionItem, "Orvane.Inventory.ConditionItem") {}
ENGINE_DEFINE_TYPE(ConditionCurrency, "Orvane.Inventory.ConditionCurrency") {}
ENGINE_DEFINE_TYPE(ConditionAffordItem, "Orvane.Inventory.ConditionAffordItem") {}
ENGINE_DEFINE_TYPE(ConditionRecipe, "Orvane.Inventory.ConditionRecipe") {}
ENGINE_DEFINE_TYPE(ConditionHasEquipped, "Orvane.Inventory.ConditionHasEquipped") {}

bool ConditionItem::Check(engine::GameObject*) {
    const Item* wanted = item.item.Get();
    InventoryManager* manager = InventoryManager::Instance();
    if (!wanted || !manager) return false;
    // A minAmount of 0 passes on a count of 0; the item itself must still be set.
    return manager->GetInventoryAmountOfItem(wanted->uuid) >= minAmount;
}

bool ConditionCurrency::Check(engine::GameObject*) {
    InventoryManager* manager = InventoryManager::Instance();
    return manager && manager->GetCurrency() >= currencyAmount;
}

bool ConditionAffordItem::Check(engine::GameObject*) {
    const Item* wanted = item.item.Get();
    InventoryManager* manager = InventoryManager::Instance();
    if (!wanted || !manager) return false;
    // In 64 bits: a large price times a large amount must not wrap into an affordable cost.
    const int64_t cost = static_cast<int64_t>(wanted->price) * amount;
    const int64_t held = manager->GetInventoryAmountOfItem(wanted->uuid);
    // The whole purchase must fit: with maxStack 10 and 8 held, an amount of 2 passes and 3 fails.
    return manager->GetCurrency() >= cost && static_cast<int64_t>(wanted->maxStack) >= held + amount;
}

bool ConditionRecipe::Check(engine::GameObject*) {
    const Item* a = item1.item.Get();
    const Item* b = item2.item.Get();
    InventoryManager* manager = InventoryManager::Instance();
    return a && b && manager && manager->ExistsRecipe(a->uuid, b->uuid);
}

bool ConditionHasEquipped::Check(engine::GameObject* target) {
    engine::GameObject* who = character.GetGameObject(target);
    InventoryManager* manager = InventoryManager::Instance();
    if (!who || !manager) return false;
    // By type the item is never looked at, so it may stay empty.
    if (hasEquipped == Operation::Type) return manager->HasEquipedTypes(who, types);
    const Item* worn = item.item.Get();
    return worn && manager->HasEquiped(who, worn->uuid) > 0;
}

}  // namespace Orvane::Inventory
