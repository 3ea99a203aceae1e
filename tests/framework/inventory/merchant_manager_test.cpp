// Merchant stock: the lazy table (limited, unlimited, not sold, the ware order, shared by uuid),
// purchases and sales through the inventory manager, and the record "merchant".
#include "framework/inventory/merchant_manager.h"

#include "engine/assets/player_prefs.h"
#include "framework/saves/save_load_manager.h"
#include "tests/framework/inventory/inventory_fixtures.h"
#include "tests/framework/saves/saves_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;
using Orvane::Core::SaveLoadManager;

// The shops of a test are built by hand, while their stock lives in the one MerchantManager, which
// fills its table entry by entry as items are first looked up.
class MerchantManagerTest : public InventoryTest {
protected:
    MerchantManagerTest() {
        SaveLoadManager::Instance()->SetCurrentProfile(1);
        potion = AddItem({1, 15});
        rope = AddItem({2, 7});
        map = AddItem({3, 4});
    }
    // buy and sell multiply the item's price, its second number in AddItem: by default a rope of 7
    // costs 7 and brings floor(0.8 x 7) = 5.
    Merchant* Shop(const std::string& uuid, std::vector<Merchant::Ware> wares, float buy = 1, float sell = 0.8f) {
        Merchant* m = MakeMerchant(buy, sell);
        m->uuid = uuid;
        m->warehouse.wares = std::move(wares);
        return m;
    }
    // With limited false, max plays no part: the ware counts as UNLIMITED although 10 is still
    // passed.
    static Merchant::Ware Ware(Item* item, bool limited, int max = 10) { return {ItemHolder{item}, limited, max}; }
    MerchantManager* Stock() { return MerchantManager::Instance(); }
    Item *potion = nullptr, *rope = nullptr, *map = nullptr;
};

TEST_F(MerchantManagerTest, TheStockTableResolvesWaresInOrder) {
    // The wares are searched from the front. For potion, the null item and the limit of -1 are
    // passed over and 6 ends the search before the unlimited ware; for rope the unlimited ware
    // comes first, so the limit of 2 is not reached.
    Merchant* shop = Shop("m", {Ware(nullptr, true, 4), Ware(potion, true, -1), Ware(potion, true, 6),
                                Ware(potion, false), Ware(rope, false), Ware(rope, true, 2)});
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *potion), 6) << "a limit of -1 lets the search go on";
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *rope), MerchantManager::UNLIMITED);
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *map), -1) << "not sold";
    // With a limit of -1 and no further ware to go on to, the result is the same -1 as for an item
    // that is not sold.
    Merchant* onlyMinus = Shop("n", {Ware(potion, true, -1)});
    EXPECT_EQ(Stock()->GetMerchantAmount(*onlyMinus, *potion), -1);
    // The first look fixes the entry: changing the asset later does not change it.
    shop->warehouse.wares[2].maxAmount = 1;
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *potion), 6);
    EXPECT_EQ(MerchantManager::MerchantData::GetKey("m", "1"), "m:1");
    EXPECT_EQ(Stock()->wares.count("m:1"), 1u);
}

TEST_F(MerchantManagerTest, LimitedStockRunsOutAndUnlimitedCountsDown) {
    InventoryManager* inventory = Manager();
    inventory->SetCurrency(1000);
    Merchant* shop = Shop("m", {Ware(rope, true, 10), Ware(potion, false)}, 0.5f);
    // Ten separate purchases are each rounded down, 3.5 to 3, so together they cost 30 and not 35.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Stock()->BuyFromMerchant(shop, rope, 1)) << i;
    EXPECT_FALSE(Stock()->BuyFromMerchant(shop, rope, 1)) << "the eleventh";
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(2), 10);
    EXPECT_EQ(inventory->GetCurrency(), 1000 - 10 * 3);  // floor(0.5 x 7) each
    EXPECT_TRUE(Stock()->BuyFromMerchant(shop, potion, 2));
    // UNLIMITED is a large starting number that purchases reduce like any other stock, not a flag.
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *potion), MerchantManager::UNLIMITED - 2);
    // Rounding comes after multiplying by the amount: flooring each potion first would give 7 + 7
    // = 14.
    EXPECT_EQ(inventory->GetCurrency(), 970 - 15);  // floor(0.5 x 2 x 15)
    // Amounts <= 0 buy nothing (and must not overflow the unlimited stock).
    for (int bad : {0, -1, INT32_MIN}) EXPECT_FALSE(Stock()->BuyFromMerchant(shop, potion, bad)) << bad;
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *potion), MerchantManager::UNLIMITED - 2);
    // Too little money: stock unchanged.
    inventory->SetCurrency(0);
    EXPECT_FALSE(Stock()->BuyFromMerchant(shop, potion, 1));
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *potion), MerchantManager::UNLIMITED - 2);
}

TEST_F(MerchantManagerTest, StocksAreSeparateByUuidAndSharedWithinOne) {
    Manager()->SetCurrency(1000);
    Merchant* a = Shop("a", {Ware(map, true, 3)});
    Merchant* b = Shop("b", {Ware(map, true, 3)});
    // The limit of 9 is not read: the purchase below creates the entry "a:3" from the first shop's
    // limit of 3, and 3 - 2 leaves 1 for both.
    Merchant* a2 = Shop("a", {Ware(map, true, 9)});
    ASSERT_TRUE(Stock()->BuyFromMerchant(a, map, 2));
    EXPECT_EQ(Stock()->GetMerchantAmount(*b, *map), 3);
    EXPECT_EQ(Stock()->GetMerchantAmount(*a2, *map), 1) << "one uuid, one stock";
}

TEST_F(MerchantManagerTest, SellingPaysTheSellPercentAndNeverRestocks) {
    InventoryManager* inventory = Manager();
    Merchant* shop = Shop("m", {Ware(rope, true, 2)});
    EXPECT_FALSE(Stock()->SellToMerchant(shop, rope, 1)) << "not held";
    inventory->AddItemToInventory(2, 1);
    inventory->AddItemToInventory(3, 1);
    EXPECT_TRUE(Stock()->SellToMerchant(shop, rope, 1));
    // The test starts with no currency, so the balance is the sale price alone: 5.6 rounded down.
    EXPECT_EQ(inventory->GetCurrency(), 5);  // floor(0.8 x 7)
    EXPECT_TRUE(Stock()->SellToMerchant(shop, map, 1)) << "a ware the merchant does not sell can be sold to it";
    // The merchant took a rope, yet its stock is still the ware's limit of 2, not 3.
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *rope), 2);
}

TEST_F(MerchantManagerTest, StoredRecordReadsBackLoadsAndResets) {
    Manager()->SetCurrency(100);
    Merchant* shop = Shop("smith", {Ware(rope, true, 4), Ware(potion, false)});
    Stock()->GetMerchantAmount(*shop, *potion);  // looked at only: stored all the same
    ASSERT_TRUE(Stock()->BuyFromMerchant(shop, rope, 1));
    SaveLoadManager::Instance()->Save(1);
    Step();
    const auto file = folder.path() / engine::PlayerPrefs::FILE_NAME;
    EXPECT_EQ(saves_fixtures::StoredValue(file, "gamedata:01:merchant"),
              R"({"warehouses":[{"merchantID":"smith","itemID":"1","remainingAmount":2147483647},)"
              R"({"merchantID":"smith","itemID":"2","remainingAmount":3}]})");
    // SQLite parses the stored value itself here, so the text is also shown to be JSON that
    // another reader accepts.
    EXPECT_EQ(saves_fixtures::Sqlite(file,
                                     "SELECT json_extract(value, '$.warehouses[1].remainingAmount') FROM prefs "
                                     "WHERE key = 'gamedata:01:merchant'"),
              "3");

    Stock()->ResetData();
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *rope), 4) << "a reset refills every merchant";
    // The first entry of a key wins; a record of another class empties the table.
    Stock()->OnLoad(Stock()->GetSaveDataType().Read(
        R"({"warehouses":[{"merchantID":"smith","itemID":"2","remainingAmount":1},{"merchantID":"smith","itemID":"2","remainingAmount":9}]})"));
    // The loaded 1 also goes before the ware's limit of 4, because an existing entry keeps the
    // asset from being consulted.
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *rope), 1);
    Stock()->OnLoad(nullptr);
    EXPECT_TRUE(Stock()->wares.empty());
    SaveLoadManager::Instance()->Load(1);
    Step(2);
    // This 3 comes from the saved record: the ware would give 4, and the record loaded by hand
    // gave 1.
    EXPECT_EQ(Stock()->GetMerchantAmount(*shop, *rope), 3);
}

}  // namespace
