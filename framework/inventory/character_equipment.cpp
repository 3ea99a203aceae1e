// Equipment slots: equipping with displacement, unequipping by item or type, and the slots'
// save record, applied one frame after a load.
#include "framework/inventory/character_equipment.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "framework/inventory/inventory_manager.h"
#include "framework/inventory/template_runs.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Inventory {

// Keeps a table of worn items by type number, changes it through equip and unequip calls that run
// the items' actions, and saves and restores it. EquipItem clears occupied slots through
// UnequipItem, so displaced items run their actions too. A loaded table is not copied in: it waits
// as pendingLoad_ until a coroutine passes its entries through EquipItem on a later frame. The
// player variant differs in its save name and in limiting wear by the units held.
ENGINE_DEFINE_TYPE(CharacterEquipment, "Orvane.Inventory.CharacterEquipment") {}
ENGINE_DEFINE_TYPE(PlayerEquipment, "Orvane.Inventory.PlayerEquipment") {}

namespace {

Orvane::Inventory::Item* CatalogueItem(int uuid) {
    InventoryManager* manager = InventoryManager::Instance();
    return manager ? manager->GetItem(uuid) : nullptr;
}

}  // namespace

bool CharacterEquipment::IsPlaying() const {
    engine::Engine* engine = engine::Engine::Current();
    return engine && !engine->isQuitting() && !exitingApplication;
}

void CharacterEquipment::Start() {
    // Registers once; OnDestroy relies on the same flag to withdraw only what was registered.
    if (registered_ || !IsPlaying()) return;
    if (Orvane::Core::SaveLoadManager* saves = Orvane::Core::SaveLoadManager::Instance()) {
        registered_ = true;
        saves->Initialize(this, Orvane::Core::SaveLoadManager::Normal, false);
    }
}

void CharacterEquipment::OnDestroy() {
    if (!registered_ || !IsPlaying()) return;
    if (Orvane::Core::SaveLoadManager* saves = Orvane::Core::SaveLoadManager::Existing())
        saves->OnDestroyIGameSave(this);
}

bool CharacterEquipment::CanEquip(int) { return true; }

// Counts slots, not items: one item that fills two types counts as 2.
int CharacterEquipment::HasEquip(int itemID) const {
    int count = 0;
    for (const Item& slot : equipment.items)
        if (slot.isEquipped && slot.itemID == itemID) ++count;
    return count;
}

bool CharacterEquipment::HasEquipTypes(int itemTypes) const {
    for (int i = 0; i < ItemType::MAX; ++i)
        if (HasTypeBit(itemTypes, i) && !Holds(i)) return false;
    return true;
}

int CharacterEquipment::GetEquip(int itemType) const {
    // The range check must come first, because Holds indexes the table without one. Holds matters
    // too, since an emptied slot keeps its old itemID.
    if (!IsTypeNumber(itemType) || !Holds(itemType)) return 0;
    return equipment.items[static_cast<size_t>(itemType)].itemID;
}

// CanEquip is not consulted here, so a caller that wants its limit has to ask first.
bool CharacterEquipment::EquipItem(int itemID, int itemType) {
    Orvane::Inventory::Item* item = CatalogueItem(itemID);
    if (!item) return false;  // a uuid the catalogue does not have is never worn
    // Checked before any slot changes, so a refusal leaves the table as it was.
    if (Orvane::Core::IConditionsList* conditions = item->conditionsEquip.Get())
        if (!conditions->Check(gameObject(), {})) return false;

    std::vector<int> slots;
    if (!item->fillAllTypes) {
        if (!IsTypeNumber(itemType)) return false;
        slots.push_back(itemType);
    } else {
        // The itemType argument is ignored here: an item with types 1 and 3 takes slots 1 and 3.
        for (int i = 0; i < ItemType::MAX; ++i)
            if (HasTypeBit(item->itemTypes, i)) slots.push_back(i);
    }
    for (int slot : slots) {
        // The displaced item leaves every slot it holds, not just this one: if it fills 1 and 3
        // and slot 1 is needed, slot 3 is emptied too.
        if (Holds(slot)) UnequipItem(equipment.items[static_cast<size_t>(slot)].itemID);
        equipment.items[static_cast<size_t>(slot)] = Item(itemID);
    }
    // Runs once per call however many slots were filled, and after the table is up to date.
    RunListCopy(item->actionsOnEquip.Get(), transform()->position(), transform()->rotation(), gameObject(), true);
    return true;
}

bool CharacterEquipment::UnequipItem(int itemID) {
    // An item missing from the catalogue can still be taken off; only its actions are skipped.
    Orvane::Inventory::Item* item = CatalogueItem(itemID);
    bool any = false;
    for (Item& slot : equipment.items) {
        if (!slot.isEquipped || slot.itemID != itemID) continue;
        slot.isEquipped = false;
        any = true;
        if (item)
            RunListCopy(item->actionsOnUnequip.Get(), transform()->position(), transform()->rotation(), gameObject(),
                        true);
    }
    return any;
}

// Empties only the named slots, unlike UnequipItem: an item in slots 1 and 3 stays in 3 when the
// mask names just type 1. The result has one uuid per emptied slot, so a uuid can appear twice.
std::vector<int> CharacterEquipment::UnequipTypes(int itemTypes) {
    std::vector<int> removed;
    for (int i = 0; i < ItemType::MAX; ++i) {
        if (!HasTypeBit(itemTypes, i) || !Holds(i)) continue;
        Item& slot = equipment.items[static_cast<size_t>(i)];
        removed.push_back(slot.itemID);
        slot.isEquipped = false;
        if (Orvane::Inventory::Item* item = CatalogueItem(slot.itemID))
            RunListCopy(item->actionsOnUnequip.Get(), transform()->position(), transform()->rotation(), gameObject(),
                        true);
    }
    return removed;
}

// ---- saves --------------------------------------------------------------------------------

std::string CharacterEquipment::GetUniqueName() { return engine::Format(UNIQUE_NAME_FMT, GetUniqueID()); }

const Orvane::Core::SaveRecordType& CharacterEquipment::GetSaveDataType() {
    return Orvane::Core::SaveRecordType::Of<Equipment>();
}

std::shared_ptr<Orvane::Core::SaveRecord> CharacterEquipment::GetSaveData() {
    if (!saveEquipment) return nullptr;
    // A copy, so later equipment changes do not alter the record handed out.
    return std::make_shared<Equipment>(equipment);
}

void CharacterEquipment::ResetData() {
    // Comes first, or a waiting load would equip its items after the reset.
    CancelRestore();
    for (size_t i = 0; i < equipment.items.size(); ++i)
        if (equipment.items[i].isEquipped) UnequipItem(equipment.items[i].itemID);
    equipment = Equipment();
}

void CharacterEquipment::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    auto saved = std::dynamic_pointer_cast<Equipment>(record);
    // A null record, one of another type, or saving turned off changes nothing.
    if (!saved || !saveEquipment) return;
    CancelRestore();
    pendingLoad_ = std::make_shared<Equipment>(*saved);
    StartRestore();
}

void CharacterEquipment::OnEnable() {
    // Starts only a load that arrived while the object was inactive; one already under way is left
    // to finish.
    if (pendingLoad_ && !restore_) StartRestore();
}

void CharacterEquipment::StartRestore() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;  // taken up in OnEnable
    // The characters and the inventory of the loaded scene exist by the next frame.
    restore_ = StartCoroutine(OnLoadNextFrame(pendingLoad_));
}

void CharacterEquipment::CancelRestore() {
    if (restore_) StopCoroutine(restore_);
    restore_ = engine::Coroutine();
    pendingLoad_.reset();
}

engine::Routine CharacterEquipment::OnLoadNextFrame(std::shared_ptr<Equipment> saved) {
    co_yield nullptr;
    // Both fields are cleared before equipping, so an action that re-enables the character cannot
    // start the same restore again. The table stays alive through the saved parameter.
    restore_ = engine::Coroutine();
    pendingLoad_.reset();
    // A stored table has at most 32 slots that count; anything past them is ignored.
    const size_t count = std::min(saved->items.size(), static_cast<size_t>(ItemType::MAX));
    // Conditions and equip actions apply as in play, so an item that now fails its conditions or
    // has left the catalogue is not restored.
    for (size_t i = 0; i < count; ++i)
        if (saved->items[i].isEquipped) EquipItem(saved->items[i].itemID, static_cast<int>(i));
}

bool PlayerEquipment::CanEquip(int itemID) {
    // With 2 units held and 1 worn, another may be worn (1 < 2); with 2 worn, it is refused.
    InventoryManager* manager = InventoryManager::Instance();
    // Read without the catalogue check: an unknown uuid is refused quietly, as equipping asks.
    return manager && HasEquip(itemID) < manager->playerInventory.items.Get(itemID);
}

}  // namespace Orvane::Inventory
