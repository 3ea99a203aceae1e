// Merchant stock: the lazy table of remaining units, purchases that count it down, and its record.
#include "framework/inventory/merchant_manager.h"

#include "engine/core/format.h"
#include "framework/inventory/inventory_manager.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Inventory {

// Keeps a count of remaining units for each pair of merchant and item. The first query for a pair
// seeds its entry from the merchant's ware list; later queries and purchases work on that entry,
// so editing the list has no effect on it until the table is cleared. A purchase checks the count,
// lets the inventory manager carry out the trade, and only then stores the new count. The map and
// the key list must change together, because saving walks the list and looks each key up in the
// map.
ENGINE_DEFINE_TYPE(MerchantManager, "Orvane.Inventory.MerchantManager") {}

std::string MerchantManager::MerchantData::GetKey(const std::string& merchantID, const std::string& itemID) {
    return engine::Format("{0}:{1}", merchantID, itemID);
}

void MerchantManager::OnCreate() { Register(); }

// A manager placed in a scene gets no OnCreate.
void MerchantManager::Awake() { Register(); }

// Both creation hooks end here, and the flag lets only one registration through. It is set only
// once the save manager exists, so a hook that runs too early leaves the next one free to try
// again.
void MerchantManager::Register() {
    if (registered_) return;
    if (Orvane::Core::SaveLoadManager* saves = Orvane::Core::SaveLoadManager::Instance()) {
        registered_ = true;
        saves->Initialize(this, Orvane::Core::SaveLoadManager::Normal, false);
    }
}

// An existing entry wins and `initial` is then ignored. The key joins the order list only on
// creation, which keeps it there once.
MerchantManager::MerchantData& MerchantManager::Entry(const std::string& key, const MerchantData& initial) {
    auto [it, created] = wares.try_emplace(key, initial);
    if (created) order_.push_back(key);
    return it->second;
}

// Not a plain read: an unknown pair gets an entry, even when the merchant does not sell the item,
// and that entry is saved too.
int MerchantManager::GetMerchantAmount(const Merchant& merchant, const Item& item) {
    const std::string itemID = std::to_string(item.uuid);
    const std::string key = MerchantData::GetKey(merchant.uuid, itemID);
    auto found = wares.find(key);
    if (found != wares.end()) return found->second.remainingAmount;

    int value = NOT_SOLD;
    for (const Merchant::Ware& ware : merchant.warehouse.wares) {
        const Item* sold = ware.item.item.Get();
        if (!sold || sold->uuid != item.uuid) continue;
        if (!ware.limitAmount) {
            value = UNLIMITED;
            break;
        }
        value = ware.maxAmount;
        // The first matching ware decides, except that a limit of -1 lets the search go on: limits
        // -1 and then 5 for the same item give 5.
        if (ware.maxAmount != -1) break;
    }
    return Entry(key, MerchantData(merchant.uuid, itemID, value)).remainingAmount;
}

bool MerchantManager::BuyFromMerchant(Merchant* merchant, Item* item, int buyAmount) {
    // Nothing to buy; and subtracting a negative amount from an unlimited stock would overflow.
    if (!merchant || !item || buyAmount <= 0) return false;
    // With 10 left, buying 3 gives 7 and passes, while buying 11 gives -1 and is refused. NOT_SOLD
    // is -1, so any positive amount is refused as well.
    const int remaining = GetMerchantAmount(*merchant, *item) - buyAmount;
    if (remaining < 0) return false;
    InventoryManager* inventory = InventoryManager::Instance();
    if (!inventory || !inventory->BuyItem(item->uuid, buyAmount, merchant)) return false;
    const std::string itemID = std::to_string(item->uuid);
    // Written only after the trade succeeded, so a refused purchase leaves the stock as it was.
    Entry(MerchantData::GetKey(merchant->uuid, itemID), MerchantData(merchant->uuid, itemID, 0)).remainingAmount =
        remaining;
    return true;
}

// A sale leaves the merchant's stock count unchanged. Unlike a purchase, it passes a null merchant
// or any amount on to the inventory manager.
bool MerchantManager::SellToMerchant(Merchant* merchant, Item* item, int sellAmount) {
    if (!item) return false;
    InventoryManager* inventory = InventoryManager::Instance();
    return inventory && inventory->SellItem(item->uuid, sellAmount, merchant);
}

const Orvane::Core::SaveRecordType& MerchantManager::GetSaveDataType() {
    return Orvane::Core::SaveRecordType::Of<MerchantSaveData>();
}

std::shared_ptr<Orvane::Core::SaveRecord> MerchantManager::GetSaveData() {
    auto record = std::make_shared<MerchantSaveData>();
    for (const std::string& key : order_) record->warehouses.push_back(wares.at(key));
    return record;
}

void MerchantManager::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    // Cleared before the record is checked, so a missing or foreign record leaves an empty table
    // that later queries seed again.
    wares.clear();
    order_.clear();
    const auto* stored = dynamic_cast<const MerchantSaveData*>(record.get());
    if (!stored) return;
    for (const MerchantData& entry : stored->warehouses)
        Entry(MerchantData::GetKey(entry.merchantID, entry.itemID), entry);  // the first of a key wins
}

void MerchantManager::ResetData() {
    wares.clear();
    order_.clear();
}

}  // namespace Orvane::Inventory
