// Container steps and the container test.
#include "framework/inventory/scripting/container_actions.h"

#include "framework/inventory/inventory_manager.h"

namespace Orvane::Inventory {

// Each step finds a Container through its target setting and moves units in or out of it, and the
// condition compares the units held with an amount. Retrieve and dump also need the inventory
// manager, and they move only as many units as it reports. A step that lacks something it needs
// does nothing and still returns true, whereas the condition returns false.
ENGINE_DEFINE_TYPE(IActionContainer, "Orvane.Inventory.IActionContainer") {}
ENGINE_DEFINE_TYPE(IActionContainerItem, "Orvane.Inventory.IActionContainerItem") {}
ENGINE_DEFINE_TYPE(ActionContainerAdd, "Orvane.Inventory.ActionContainerAdd") {}
ENGINE_DEFINE_TYPE(ActionContainerRemove, "Orvane.Inventory.ActionContainerRemove") {}
ENGINE_DEFINE_TYPE(ActionContainerRetrieve, "Orvane.Inventory.ActionContainerRetrieve") {}
ENGINE_DEFINE_TYPE(ActionContainerDump, "Orvane.Inventory.ActionContainerDump") {}
ENGINE_DEFINE_TYPE(ConditionContainer, "Orvane.Inventory.ConditionContainer") {}

// Gives null both when no object resolves and when the object has no Container, so callers need a
// single check.
Container* IActionContainer::GetContainer(engine::GameObject* target) const {
    engine::GameObject* object = container.GetGameObject(target);
    return object ? object->GetComponent<Container>() : nullptr;
}

bool ActionContainerAdd::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    Container* box = GetContainer(target);
    const Item* held = item.item.Get();
    if (box && held) box->AddItem(held->uuid, amount.GetInt(target));
    return true;
}

bool ActionContainerRemove::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    Container* box = GetContainer(target);
    const Item* held = item.item.Get();
    if (box && held) box->RemoveItem(held->uuid, amount.GetInt(target));
    return true;
}

bool ActionContainerRetrieve::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    Container* box = GetContainer(target);
    InventoryManager* inventory = InventoryManager::Instance();
    if (!box || !inventory) return true;
    for (const Container::ItemData& entry : box->GetItems()) {
        const int added = inventory->AddItemToInventory(entry.uuid, entry.amount);
        // Removes what the inventory took, not what was offered: if 6 of 10 units fit, 4 stay in
        // the container.
        box->RemoveItem(entry.uuid, added);
    }
    return true;
}

bool ActionContainerDump::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    Container* box = GetContainer(target);
    InventoryManager* inventory = InventoryManager::Instance();
    if (!box || !inventory) return true;
    // The uuids are copied first because subtracting items may change the map, which must not
    // happen while a loop is walking it.
    std::vector<int> held;
    for (const auto& [uuid, units] : inventory->playerInventory.items) held.push_back(uuid);
    for (int uuid : held) {
        // Read again at each item's turn, so a change caused by an earlier removal is taken into
        // account.
        const int units = inventory->GetInventoryAmountOfItem(uuid);
        const int removed = inventory->SubstractItemFromInventory(uuid, units);
        // Adds the count actually removed, so units that stayed with the player are not duplicated
        // in the container.
        box->AddItem(uuid, removed);
    }
    return true;
}

// A missing container or item fails the test whatever the amount is. Otherwise holding exactly the
// amount is enough: 5 units pass a test for 5.
bool ConditionContainer::Check(engine::GameObject* target) {
    engine::GameObject* object = container.GetGameObject(target);
    Container* box = object ? object->GetComponent<Container>() : nullptr;
    const Item* held = item.item.Get();
    if (!box || !held) return false;
    return box->GetAmount(held->uuid) >= amount.GetInt(target);
}

}  // namespace Orvane::Inventory
