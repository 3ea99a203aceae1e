// The inventory's item, currency and equip actions.
#include "framework/inventory/scripting/inventory_actions.h"

#include "engine/core/debug.h"
#include "framework/inventory/inventory_manager.h"

namespace Orvane::Inventory {

ENGINE_DEFINE_TYPE(ActionInventoryItem, "Orvane.Inventory.ActionInventoryItem") {}
ENGINE_DEFINE_TYPE(ActionInventoryCurrency, "Orvane.Inventory.ActionInventoryCurrency") {}
ENGINE_DEFINE_TYPE(ActionEquip, "Orvane.Inventory.ActionEquip") {}

bool ActionInventoryItem::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    const Item* held = itemHolder.item.Get();
    InventoryManager* manager = InventoryManager::Instance();
    if (!held || !manager) return true;
    switch (operation) {
        case ITEM_ACTION::Add: manager->AddItemToInventory(held->uuid, amount); break;
        case ITEM_ACTION::Substract: manager->SubstractItemFromInventory(held->uuid, amount); break;
        case ITEM_ACTION::Consume: manager->ConsumeItem(held->uuid); break;
    }
    return true;
}

bool ActionInventoryCurrency::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    InventoryManager* manager = InventoryManager::Instance();
    if (!manager) return true;
    if (operation == CURRENCY_OPERATION::Add) manager->AddCurrency(amount);
    else manager->SubstractCurrency(amount);
    return true;
}

bool ActionEquip::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    if (!target) {
        engine::Debug::LogError(ERR_NO_TARGET, this);
        return true;
    }
    const Item* equipped = item.item.Get();
    InventoryManager* manager = InventoryManager::Instance();
    engine::GameObject* who = character.GetGameObject(target);
    // Equip checks the slot range: a type outside 0..31 equips nothing.
    if (equipped && manager && who) manager->Equip(who, equipped->uuid, type);
    return true;
}

}  // namespace Orvane::Inventory
