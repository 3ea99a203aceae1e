// The loot action and the loot igniter.
#include "framework/inventory/scripting/loot_actions.h"

#include "engine/core/engine.h"
#include "framework/core/trigger.h"  // the trigger field needs the whole type
#include "framework/inventory/container.h"
#include "framework/inventory/inventory_manager.h"

namespace Orvane::Inventory {

// Draws a drop from a loot table into the player inventory or a container, and passes reported
// drops on to variables and a trigger. The action and the igniter share no state: the action works
// on the one table it is given, while the igniter listens through LootTable's static functions
// from Start until OnDestroy.
ENGINE_DEFINE_TYPE(ActionLootTable, "Orvane.Inventory.ActionLootTable") {}
ENGINE_DEFINE_TYPE(IgniterLootTable, "Orvane.Inventory.IgniterLootTable") {}

namespace {
constexpr const char* LISTENER_KEY = "igniter-loot-table";
}

bool ActionLootTable::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    const LootTable* table = lootTable.Get();
    if (!table) return true;
    // Kept in a local because item and amount must come from the same draw.
    const LootTable::LootResult result = table->Get();
    const Item* item = result.item.Get();
    if (!item || result.amount <= 0) return true;
    if (target == Target::PlayerInventory) {
        if (InventoryManager* manager = InventoryManager::Instance())
            manager->AddItemToInventory(item->uuid, result.amount);
        return true;
    }
    engine::GameObject* holder = container.GetGameObject(invoker);
    if (Container* box = holder ? holder->GetComponent<Container>() : nullptr) box->AddItem(item->uuid, result.amount);
    return true;
}

void IgniterLootTable::Start() {
    LootTable::AddListener(this, LISTENER_KEY, [this](const LootTable::LootResult& result) { OnUseLootTable(result); });
}

void IgniterLootTable::OnDestroy() {
    if (isExitingApplication) return;
    LootTable::RemoveListener(this, LISTENER_KEY);
}

void IgniterLootTable::OnUseLootTable(const LootTable::LootResult& result) {
    const Item* item = result.item.Get();
    engine::GameObject* self = gameObject();
    // A drop without an item overwrites the name with empty text, so no earlier name lingers.
    storeItemName.Set(engine::Value(item ? item->itemName.GetText() : std::string()), self);
    storeItemAmount.Set(engine::Value(static_cast<float>(result.amount)), self);
    // Fired last, so that what the trigger runs can read the stored values.
    ExecuteTrigger(self);
}

}  // namespace Orvane::Inventory
