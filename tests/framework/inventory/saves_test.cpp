// The inventory's and the equipment's save records: their stored form (read back with the
// sqlite3 tool), the switch that keeps the inventory out of saves, the slots restored one frame
// after a load, and hostile records that must load without harm.
#include "engine/assets/player_prefs.h"
#include "framework/saves/save_load_manager.h"
#include "tests/framework/inventory/inventory_fixtures.h"
#include "tests/framework/saves/saves_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;
using Orvane::Core::SaveLoadManager;

// Three items cover what the records need: the cape (uuid 3) fills two slots and logs when worn,
// items 1 and 2 carry the weights. The helpers turn the inventory and the slots into plain
// vectors, so a test can compare a whole state at once.
class InventorySavesTest : public InventoryTest {
protected:
    InventorySavesTest() {
        // Profile 1 from the start: a change of profile replaces the manager.
        SaveLoadManager::Instance()->SetCurrentProfile(1);
        Item* cape = AddItem({3, 0, 99, 0, TypeBit(0) | TypeBit(1)});
        cape->equipable = true;
        // Worn in one slot, the cape also takes the others of its types, here 0 and 1.
        cape->fillAllTypes = true;
        cape->actionsOnEquip = LoggingList("equip");
        // The fourth value is the weight of one unit: 2 here, 0.5 for item 2 and 0 for the cape.
        AddItem({1, 0, 99, 2.0f});
        AddItem({2, 0, 99, 0.5f});
    }
    std::filesystem::path Database() const { return folder.path() / engine::PlayerPrefs::FILE_NAME; }
    // Pairs of uuid and units in the table's own order, so comparisons check the order too: a
    // record of 99 then 1 is expected back as 99 then 1.
    std::vector<std::pair<int, int>> Held() {
        return {Manager()->playerInventory.items.begin(), Manager()->playerInventory.items.end()};
    }
    // One entry per slot, holding the uuid worn there or 0 for an empty slot.
    std::vector<int> Slots(engine::GameObject* who) {
        std::vector<int> slots;
        for (int i = 0; i < ItemType::MAX; ++i) slots.push_back(who->GetComponent<CharacterEquipment>()->GetEquip(i));
        return slots;
    }
};

TEST_F(InventorySavesTest, StoredRecordsReadBackAndLoadAgain) {
    engine::GameObject* player = MakePlayer();
    Step();  // the player's equipment registers before its first frame
    InventoryManager* manager = Manager();
    manager->AddItemToInventory(1, 3);
    manager->AddItemToInventory(2, 1);
    manager->AddItemToInventory(3, 1);
    manager->SetCurrency(50);
    ASSERT_TRUE(manager->Equip(player, 3, 0));
    SaveLoadManager::Instance()->Save(1);
    Step();

    using saves_fixtures::Sqlite;
    // The two arrays belong together by index: uuid 1 has 3 units. The cape still counts as 1 unit
    // while it is worn.
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), "gamedata:01:inventory"),
              R"({"playerItemsUUIDS":[1,2,3],"playerItemsStack":[3,1,1],"playerCurrencyAmount":50})");
    EXPECT_EQ(Sqlite(Database(),
                     "SELECT json_array_length(value, '$.items') FROM prefs WHERE key = 'gamedata:01:equip:player'"),
              "32");
    // Lists index and item of each slot marked as equipped. Equip named slot 0 only; slot 1 is
    // stored as well because the cape fills both.
    EXPECT_EQ(Sqlite(Database(),
                     "SELECT group_concat(j.key || '=' || json_extract(j.value, '$.itemID'), ',') FROM prefs, "
                     "json_each(prefs.value, '$.items') j WHERE prefs.key = 'gamedata:01:equip:player' "
                     "AND json_extract(j.value, '$.isEquipped')"),
              "0=3,1=3");

    // Everything changes, then the load puts it back: the inventory at once, the slots a frame later.
    manager->SubstractItemFromInventory(3, 1);
    manager->AddItemToInventory(2, 4);
    manager->SubstractCurrency(20);
    Step();
    // The only cape left the inventory, and a frame later both slots it filled are empty.
    EXPECT_EQ(Slots(player), std::vector<int>(32, 0));
    log.Clear();
    events.clear();
    SaveLoadManager::Instance()->Load(1);
    EXPECT_EQ(Held(), (std::vector<std::pair<int, int>>{{1, 3}, {2, 1}, {3, 1}}));
    EXPECT_EQ(manager->GetCurrency(), 50);
    // 3 x 2 + 1 x 0.5 + 1 x 0 = 6.5: the weight follows the loaded units, not those held before
    // the load.
    EXPECT_EQ(manager->GetCurrentWeight(), 6.5f);
    EXPECT_EQ(events, std::vector<std::string>{"currency"});  // loading fires no inventory event
    EXPECT_EQ(Slots(player), std::vector<int>(32, 0));
    Step();
    std::vector<int> worn(32, 0);
    worn[0] = worn[1] = 3;
    EXPECT_EQ(Slots(player), worn);
    EXPECT_EQ(events, std::vector<std::string>{"currency"});  // restored without the manager's events
    Step();
    // Its equip actions ran again, once per restored slot.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"equip", "Player", "equip", "Player"}));
}

// OnLoad only keeps the table for a later frame, so until then a reset can drop it and another
// load can replace it whole. Step(2) runs one frame more than the restore needs.
TEST_F(InventorySavesTest, AResetOrALaterLoadReplacesARestoreStillWaiting) {
    engine::GameObject* hero = MakeCharacter("Hero");
    Manager();
    Step();
    auto* equipment = hero->GetComponent<CharacterEquipment>();
    auto first = std::make_shared<CharacterEquipment::Equipment>();
    first->items[4] = CharacterEquipment::Item(3);
    auto second = std::make_shared<CharacterEquipment::Equipment>();
    // The inventory holds no unit of item 1, and the slot is still restored: a restore relies on
    // the record alone.
    second->items[7] = CharacterEquipment::Item(1);

    equipment->OnLoad(first);
    equipment->ResetData();
    Step(2);
    EXPECT_EQ(Slots(hero), std::vector<int>(32, 0));

    equipment->OnLoad(first);
    equipment->OnLoad(second);
    Step(2);
    std::vector<int> expected(32, 0);
    expected[7] = 1;
    // Slots 0 and 1 stay empty: had the first table been merged in, the cape would be there.
    EXPECT_EQ(Slots(hero), expected);

    // An inactive character takes its table when it is enabled again.
    equipment->ResetData();
    hero->SetActive(false);
    equipment->OnLoad(first);
    Step(2);
    EXPECT_EQ(Slots(hero), std::vector<int>(32, 0));
    hero->SetActive(true);
    Step(2);
    expected = std::vector<int>(32, 0);
    expected[0] = expected[1] = 3;  // the cape fills its own types, whatever the stored slot
    EXPECT_EQ(Slots(hero), expected);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(InventorySavesTest, WithSavingOffTheInventoryStaysOutOfSaves) {
    database->inventorySettings.saveInventory = false;
    InventoryManager* manager = Manager();
    manager->AddItemToInventory(1, 2);
    manager->SetCurrency(9);
    // With saving off the manager still hands out a record, but an empty one; the equipment below
    // returns null instead.
    auto record = std::dynamic_pointer_cast<InventoryManager::InventorySaveData>(manager->GetSaveData());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->playerItemsUUIDS.empty() && record->playerItemsStack.empty());
    EXPECT_EQ(record->playerCurrencyAmount, 0);
    auto stored = std::make_shared<InventoryManager::InventorySaveData>();
    stored->playerItemsUUIDS = {1};
    stored->playerItemsStack = {5};
    stored->playerCurrencyAmount = 70;
    // The load drops the 2 units and the 9 in currency held so far, and takes neither the 5 units
    // nor the 70 from the record.
    manager->OnLoad(stored);
    EXPECT_TRUE(Held().empty());
    EXPECT_EQ(manager->GetCurrency(), 0);
    // The slots have their own switch.
    engine::GameObject* hero = MakeCharacter("Hero");
    hero->GetComponent<CharacterEquipment>()->saveEquipment = false;
    EXPECT_EQ(hero->GetComponent<CharacterEquipment>()->GetSaveData(), nullptr);
}

TEST_F(InventorySavesTest, HostileRecordsLoadWithoutHarm) {
    struct Case {
        const char* name;
        const char* inventory;  // stored texts; none: no record
        const char* equipment;
        std::vector<std::pair<int, int>> held;
        int currency;
        std::vector<std::pair<int, int>> slots;  // slot, uuid
        const char* errorKey;  // the key a logged error names, or none
        float weight = 0;
    };
    // Named and declared before the cases, because one of them keeps only the c_str() pointer into
    // it.
    const std::string slots40 = [] {
        std::string s = R"({"items":[)";
        for (int i = 0; i < 40; ++i) s += std::string(i ? "," : "") + R"({"isEquipped":true,"itemID":1})";
        return s + "]}";
    }();
    std::vector<std::pair<int, int>> all32;
    for (int i = 0; i < 32; ++i) all32.emplace_back(i, 1);
    // Texts that cannot be read into the record must log one error naming their key and leave the
    // defaults; readable texts with odd values load without an error. Weights follow the accepted
    // units: 4 x 2 + 5 x 0.5 = 10.5 in the first case, 7 x 2 + 2 x 0.5 = 15 in the second.
    const Case cases[] = {
        {"unequal arrays walk the shorter",
         R"({"playerItemsUUIDS":[1,2,3],"playerItemsStack":[4,5],"playerCurrencyAmount":10})",
         nullptr,
         {{1, 4}, {2, 5}},
         10,
         {},
         nullptr,
         10.5f},
        {"units <= 0 skipped, the last duplicate wins",
         R"({"playerItemsUUIDS":[1,2,1,2,1],"playerItemsStack":[3,0,-1,2,7]})",
         nullptr,
         {{1, 7}, {2, 2}},
         0,
         {},
         nullptr,
         15},
        {"an unknown uuid is kept but weighs nothing",
         R"({"playerItemsUUIDS":[99,1],"playerItemsStack":[3,1]})",
         nullptr,
         {{99, 3}, {1, 1}},
         0,
         {},
         nullptr,
         2},
        {"negative currency", R"({"playerCurrencyAmount":-40})", nullptr, {}, 0, {}, nullptr},
        {"wrong types",
         R"({"playerItemsUUIDS":"abc","playerItemsStack":{}})",
         nullptr,
         {},
         0,
         {},
         "gamedata:01:inventory"},
        {"not a record at all", R"([1,2)", nullptr, {}, 0, {}, "gamedata:01:inventory"},
        {"40 slots: the first 32 count", nullptr, slots40.c_str(), {}, 0, all32, nullptr},
        {"fewer slots",
         nullptr,
         R"({"items":[{"isEquipped":false,"itemID":2},{"isEquipped":true,"itemID":2}]})",
         {},
         0,
         {{1, 2}},
         nullptr},
        {"null slots", nullptr, R"({"items":null})", {}, 0, {}, "gamedata:01:equip:player"},
        {"an unknown uuid is not equipped",
         nullptr,
         R"({"items":[{"isEquipped":true,"itemID":99},{"isEquipped":true,"itemID":0}]})",
         {},
         0,
         {},
         nullptr},
        {"a slot of the wrong type",
         nullptr,
         R"({"items":[{"isEquipped":"yes","itemID":1}]})",
         {},
         0,
         {},
         "gamedata:01:equip:player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InventoryManager* manager = FreshManager();
        engine::GameObject* player = MakePlayer();
        Step();
        // Removes what the previous case saved at its end, so a null text really means no record.
        engine::PlayerPrefs::DeleteAll();
        if (c.inventory) engine::PlayerPrefs::SetString("gamedata:01:inventory", c.inventory);
        if (c.equipment) engine::PlayerPrefs::SetString("gamedata:01:equip:player", c.equipment);
        log.Clear();
        // LogAndSkip lets the load go on past an unreadable record, so the state can be checked
        // afterwards.
        SaveLoadManager::Instance()->Load(1, {}, SaveLoadManager::OnBadRecord::LogAndSkip);
        Step(2);
        EXPECT_EQ(Held(), c.held);
        EXPECT_EQ(manager->GetCurrency(), c.currency);
        std::vector<int> expected(32, 0);
        for (auto [slot, uuid] : c.slots) expected[static_cast<size_t>(slot)] = uuid;
        EXPECT_EQ(Slots(player), expected);
        const auto errors = log.Messages(engine::LogType::Error);
        if (c.errorKey) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.errorKey), std::string::npos) << errors[0];
        } else {
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
        // The inventory is sound afterwards: it weighs, takes items and saves a valid record.
        const float weight = manager->GetCurrentWeight();
        EXPECT_EQ(weight, c.weight);
        EXPECT_EQ(manager->AddItemToInventory(2, 2), 2);
        // Two units of item 2 add 2 x 0.5. The weights used here are exact in a float, so plain
        // equality works.
        EXPECT_EQ(manager->GetCurrentWeight(), weight + 1.0f);
        SaveLoadManager::Instance()->Save(1);
        Step();
        const std::string stored = saves_fixtures::StoredValue(Database(), "gamedata:01:inventory");
        auto reread = InventoryManager::InventorySaveData();
        EXPECT_NO_THROW(engine::FromJsonText(reread, stored)) << stored;
        // Loading matches the arrays by index, so a saved record must keep them equally long, even
        // after a load of unequal ones.
        EXPECT_EQ(reread.playerItemsUUIDS.size(), reread.playerItemsStack.size());
    }
}

}  // namespace
