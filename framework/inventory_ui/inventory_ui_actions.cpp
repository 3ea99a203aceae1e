// The inventory window's steps and test, and the drop-target igniter.
#include "framework/inventory_ui/inventory_ui_actions.h"

#include "framework/inventory_ui/inventory_ui.h"

namespace Orvane::Inventory {

// Connects scripted sequences to the inventory window. One step opens or closes it through the
// window's static functions, another hands new item types to a list, the test compares the live
// open state with a chosen one, and the drop igniter fires when the right item lands on it. Both
// steps return true on every path, so a missing target never holds up a sequence.
ENGINE_DEFINE_TYPE(ConditionInventoryUI, "Orvane.Inventory.ConditionInventoryUI") {}
ENGINE_DEFINE_TYPE(ActionInventoryMenu, "Orvane.Inventory.ActionInventoryMenu") {}
ENGINE_DEFINE_TYPE(ActionItemsListType, "Orvane.Inventory.ActionItemsListType") {}
ENGINE_DEFINE_TYPE(IgniterDropItem, "Orvane.Inventory.IgniterDropItem") {}

bool ConditionInventoryUI::Check(engine::GameObject*) {
    const bool open = InventoryUIManager::IsInventoryOpen();
    return inventory == State::IsOpen ? open : !open;
}

bool ActionInventoryMenu::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    if (menuType != MENU_TYPE::Inventory) return true;
    if (actionType == ACTION_TYPE::Open) InventoryUIManager::OpenInventory();
    else InventoryUIManager::CloseInventory();
    return true;
}

bool ActionItemsListType::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    // With no list set the step changes nothing and still finishes.
    if (ItemsListUI* list = itemsListUI.Get()) list->SetItemTypes(itemTypes);
    return true;
}

void IgniterDropItem::OnDrop(Item* dropped) {
    const Item* wanted = item.item.Get();
    // Items match by uuid, not by address, so two Item objects with the same uuid count as one; a
    // null on either side fires nothing.
    if (dropped && wanted && dropped->uuid == wanted->uuid) ExecuteTrigger();
}

}  // namespace Orvane::Inventory
