// How many units of each ware every merchant has left, created lazily on the first look at a
// ware and saved under "merchant"; money and units move through the inventory manager.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/singleton.h"
#include "framework/inventory/item.h"
#include "framework/inventory/merchant.h"
#include "framework/saves/igame_save.h"
#include "framework/saves/save_record.h"

namespace Orvane::Inventory {

class MerchantManager : public Orvane::Core::Singleton<MerchantManager>, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(MerchantManager, Orvane::Core::Singleton<MerchantManager>)
public:
    static constexpr const char* UNIQUE_NAME = "merchant";
    static constexpr int UNLIMITED = 2147483647;
    static constexpr int NOT_SOLD = -1;

    struct MerchantData {
        std::string merchantID;
        std::string itemID;  // the item uuid in decimal digits
        int remainingAmount = 0;

        MerchantData() = default;
        MerchantData(std::string merchantID, std::string itemID, int remainingAmount)
            : merchantID(std::move(merchantID)), itemID(std::move(itemID)), remainingAmount(remainingAmount) {}

        static std::string GetKey(const std::string& merchantID, const std::string& itemID);

        template <class V> void Reflect(V& v) {
            v("merchantID", merchantID);
            v("itemID", itemID);
            v("remainingAmount", remainingAmount);
        }
    };

    struct MerchantSaveData : Orvane::Core::Serializable<MerchantSaveData> {
        std::vector<MerchantData> warehouses;

        template <class V> void Reflect(V& v) { v("warehouses", warehouses); }
    };

    // Keyed by "merchantID:itemID"; the saved list follows the order in which entries appeared.
    std::unordered_map<std::string, MerchantData> wares;

    void OnCreate() override;
    void Awake() override;

    int GetMerchantAmount(const Merchant& merchant, const Item& item);
    bool BuyFromMerchant(Merchant* merchant, Item* item, int buyAmount);
    bool SellToMerchant(Merchant* merchant, Item* item, int sellAmount);

    std::string GetUniqueName() override { return UNIQUE_NAME; }
    const Orvane::Core::SaveRecordType& GetSaveDataType() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;
    void ResetData() override;

private:
    void Register();
    MerchantData& Entry(const std::string& key, const MerchantData& initial);

    std::vector<std::string> order_;
    bool registered_ = false;
};

}  // namespace Orvane::Inventory
