// The currency and equipment igniters.
#include "framework/inventory/scripting/inventory_igniters.h"

#include "framework/core/trigger.h"  // the trigger field needs the whole type
#include "framework/inventory/inventory_manager.h"

namespace Orvane::Inventory {

// Turns inventory manager events into trigger runs. The currency igniter registers in Start and
// leaves in OnDestroy, while the equipment igniters register on enable and leave on disable;
// `listening_` records whether there is a registration to undo. An equipment event passes through
// OnEquipment, which checks the character and then the subclass's Accepts before firing. Removal
// uses the same owner and key as registration, so those pairs must stay in step.
ENGINE_DEFINE_TYPE(IgniterCurrency, "Orvane.Inventory.IgniterCurrency") {}
ENGINE_DEFINE_TYPE(IIgniterEquipment, "Orvane.Inventory.IIgniterEquipment") {}
ENGINE_DEFINE_TYPE(IgniterEquip, "Orvane.Inventory.IgniterEquip") {}
ENGINE_DEFINE_TYPE(IgniterUnequip, "Orvane.Inventory.IgniterUnequip") {}
ENGINE_DEFINE_TYPE(IgniterEquipItem, "Orvane.Inventory.IgniterEquipItem") {}
ENGINE_DEFINE_TYPE(IgniterUnequipItem, "Orvane.Inventory.IgniterUnequipItem") {}
ENGINE_DEFINE_TYPE(IgniterEquipType, "Orvane.Inventory.IgniterEquipType") {}
ENGINE_DEFINE_TYPE(IgniterUnequipType, "Orvane.Inventory.IgniterUnequipType") {}

namespace {
constexpr const char* CURRENCY_KEY = "igniter-currency";
constexpr const char* EQUIP_KEY = "igniter-equipment";
}  // namespace

void IgniterCurrency::Start() {
    InventoryManager* manager = InventoryManager::Instance();
    if (!manager) return;
    manager->eventChangePlayerCurrency.AddListener(this, CURRENCY_KEY, [this] { OnChangeCurrency(); });
    listening_ = true;
}

void IgniterCurrency::OnDestroy() {
    if (!listening_ || isExitingApplication) return;
    listening_ = false;
    // The manager may be gone already (a change of profile destroys it); never create one here.
    if (InventoryManager* manager = InventoryManager::Existing())
        manager->eventChangePlayerCurrency.RemoveListener(this, CURRENCY_KEY);
}

void IgniterCurrency::OnChangeCurrency() {
    engine::GameObject* player = InventoryManager::GetPlayer();
    // Without a player the trigger still runs, with the igniter's own object as its target.
    ExecuteTrigger(player ? player : gameObject());
}

void IIgniterEquipment::OnEnable() {
    Super::OnEnable();
    InventoryManager* manager = InventoryManager::Instance();
    if (!manager) return;
    // OnUnequipEvent must give the same answer here and in OnDisable, or the listener would be
    // removed from the wrong event.
    auto& event = OnUnequipEvent() ? manager->eventOnUnequip : manager->eventOnEquip;
    event.AddListener(this, EQUIP_KEY, [this](engine::GameObject* target, int itemID) { OnEquipment(target, itemID); });
    listening_ = true;
}

void IIgniterEquipment::OnDisable() {
    Super::OnDisable();
    if (!listening_ || isExitingApplication) return;
    listening_ = false;
    if (InventoryManager* manager = InventoryManager::Existing())
        (OnUnequipEvent() ? manager->eventOnUnequip : manager->eventOnEquip).RemoveListener(this, EQUIP_KEY);
}

void IIgniterEquipment::OnEquipment(engine::GameObject* target, int itemID) {
    // The character is resolved anew for each event, so the comparison uses whoever it names now;
    // the null test keeps an unresolved character from matching an empty target.
    if (!target || target != character.GetGameObject(gameObject())) return;
    if (!Accepts(itemID)) return;
    ExecuteTrigger(target);
}

bool IgniterEquipItem::Accepts(int itemID) const {
    const Item* wanted = item.item.Get();
    return wanted && wanted->uuid == itemID;
}

bool IgniterEquipType::Accepts(int itemID) const {
    InventoryManager* manager = InventoryManager::Instance();
    const Item* worn = manager ? manager->GetItem(itemID) : nullptr;
    // One shared bit is enough: types 6 against a filter of 4 gives 4 and passes, while an item
    // with types 0 never does.
    return worn && (worn->itemTypes & itemTypes) != 0;
}

}  // namespace Orvane::Inventory
