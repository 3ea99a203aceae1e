// Containers: the initial merge, adding and removing with events, the scripted steps and test,
// and the save record "container:{gid}" (read back with the sqlite3 tool, hostile records).
#include "framework/inventory/container.h"

#include "engine/assets/player_prefs.h"
#include "framework/catalogue/core_conditions.h"
#include "framework/inventory/scripting/container_actions.h"
#include "framework/saves/save_load_manager.h"
#include "tests/framework/inventory/inventory_fixtures.h"
#include "tests/framework/saves/saves_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;
using Orvane::Core::SaveLoadManager;

using Entries = std::vector<std::pair<int, int>>;

// Checks containers by their contents, flattened here to (uuid, amount) pairs, and by the events
// they raise. Boxes start from a list of initial items, which is merged on the first step. From
// then on items move by direct calls, by scripted actions that exchange them with the player's
// inventory, or by a save record that replaces what is there. The save tests use profile 1 and
// read the stored text as well as the loaded result.
Entries Contents(const Container& box) {
    Entries out;
    for (const Container::ItemData& e : box.GetItems()) out.emplace_back(e.uuid, e.amount);
    return out;
}

// Supplies four items and the means to build a box and run an action on it. The expected values
// throughout use the items' uuids: 1 gem, 2 bolt, 3 vest.
class ContainerTest : public InventoryTest {
protected:
    ContainerTest() {
        SaveLoadManager::Instance()->SetCurrentProfile(1);
        gem = AddItem({1, 10, 99});
        bolt = AddItem({2, 3, 3});  // stacks of 3
        vest = AddItem({3, 0, 99, 0, TypeBit(0)});
        vest->equipable = true;
        // Uuid 0 stands for no item: containers drop it from the initial items and from loaded
        // records.
        zero = AddItem({0});
    }
    // The initial items have to be in place before the first step, when the container merges them.
    // Passing false for start leaves that step to the caller, who can attach listeners before it.
    Container* MakeBox(const std::vector<std::pair<Item*, int>>& init, bool start = true) {
        engine::GameObject* go = engine::GameObject::Create("Chest");
        Container* box = go->AddComponent<Container>();
        for (const auto& [item, amount] : init) box->initItems.push_back({ItemHolder{item}, amount});
        if (start) Step();
        return box;
    }
    // Adds the action to the box's own object and runs it at once with that object as the invoker,
    // which is how the action finds its container.
    template <class A> A* Step1(Container* box) {
        A* action = box->gameObject()->AddComponent<A>();
        action->InstantExecute(box->gameObject(), {}, 0);
        return action;
    }
    Item *gem = nullptr, *bolt = nullptr, *vest = nullptr, *zero = nullptr;
};

TEST_F(ContainerTest, StartMergesInitialItemsAndDropsBadEntries) {
    // The gems merge to 2 + 3 = 5. The null item, uuid 0 and the bolts with 0 and -3 are dropped,
    // and the -3 is not taken off the last entry, so 1 bolt remains.
    Container* box = MakeBox({{gem, 2}, {nullptr, 4}, {zero, 5}, {bolt, 0}, {bolt, -3}, {gem, 3}, {bolt, 1}}, false);
    EXPECT_TRUE(Contents(*box).empty()) << "empty until it starts";
    std::vector<std::string> seen;
    box->AddOnAddListener(
        [&](int id, int n) { seen.push_back("add " + std::to_string(id) + " " + std::to_string(n)); });
    Step();
    EXPECT_EQ(Contents(*box), (Entries{{1, 5}, {2, 1}}));
    EXPECT_TRUE(seen.empty()) << "the initial items fire no event";
}

TEST_F(ContainerTest, AddAndRemoveClampAndFireWithTheAmountMoved) {
    Container* box = MakeBox({{gem, 2}});
    std::vector<std::string> seen;
    // The returned handle is needed later to remove this one listener.
    auto add = box->AddOnAddListener(
        [&](int id, int n) { seen.push_back("+" + std::to_string(id) + "x" + std::to_string(n)); });
    box->AddOnRemoveListener(
        [&](int id, int n) { seen.push_back("-" + std::to_string(id) + "x" + std::to_string(n)); });
    // Amounts of zero or less, and an item that is not there, change nothing and fire no event.
    box->AddItem(7, 0);
    box->AddItem(7, -2);
    box->RemoveItem(1, 0);
    box->RemoveItem(42, 1);  // no entry
    EXPECT_TRUE(seen.empty());
    box->AddItem(99, 4);  // any uuid, catalogue or not
    box->RemoveItem(1, 5);  // clamped to 2, the entry goes
    box->RemoveOnAddListener(add);
    box->AddItem(99, 1);
    // The removal reports the 2 that were moved, not the 5 asked for. The last addition is missing
    // from the events because its listener was gone, though it counts in the contents: 4 + 1 = 5.
    EXPECT_EQ(seen, (std::vector<std::string>{"+99x4", "-1x2"}));
    EXPECT_EQ(Contents(*box), (Entries{{99, 5}}));
    EXPECT_EQ(box->GetAmount(1), 0);
    // Adding past the largest amount saturates instead of wrapping negative.
    box->AddItem(5, INT32_MAX);
    box->AddItem(5, 10);
    EXPECT_EQ(box->GetAmount(5), INT32_MAX);
}

// The checks build on each other: each step starts from what the one before left in the box and in
// the player's inventory.
TEST_F(ContainerTest, ScriptedStepsAndTheContentsTest) {
    Manager();
    Container* box = MakeBox({{bolt, 5}, {gem, 1}});
    // Retrieve: the player stack of 3 admits 3 bolts, 2 stay.
    Step1<ActionContainerRetrieve>(box);
    // Only what the inventory accepted leaves the box: 5 - 3 = 2 bolts stay, while the single gem
    // moves completely and its entry goes.
    EXPECT_EQ(Contents(*box), (Entries{{2, 2}}));
    EXPECT_EQ(Manager()->GetInventoryAmountOfItem(2), 3);
    EXPECT_EQ(Manager()->GetInventoryAmountOfItem(1), 1);

    auto* add = box->gameObject()->AddComponent<ActionContainerAdd>();
    add->item.item = gem;
    add->amount.value = 2.7f;  // read as an integer: 2
    add->InstantExecute(box->gameObject(), {}, 0);
    auto* remove = box->gameObject()->AddComponent<ActionContainerRemove>();
    remove->item.item = bolt;
    // No amount is set, so the default of 1 applies and the bolts go from 2 to 1.
    remove->InstantExecute(box->gameObject(), {}, 0);
    // Gem was added after bolt but is listed first: the entries come in order of uuid.
    EXPECT_EQ(Contents(*box), (Entries{{1, 2}, {2, 1}}));

    auto* has = box->gameObject()->AddComponent<ConditionContainer>();
    // The test is "at least this many". The vest is absent and counts as 0, which satisfies 0, but
    // with no item chosen the result is false even for 0.
    const struct {
        Item* item;
        float amount;
        bool expected;
    } checks[] = {{gem, 2, true}, {gem, 3, false}, {bolt, 1, true}, {vest, 0, true}, {nullptr, 0, false}};
    for (const auto& c : checks) {
        has->item.item = c.item;
        has->amount.value = c.amount;
        EXPECT_EQ(has->Check(box->gameObject()), c.expected) << (c.item ? c.item->name : "none") << " " << c.amount;
    }
    engine::GameObject* plain = engine::GameObject::Create("Plain");
    has->item.item = gem;
    EXPECT_FALSE(has->Check(plain)) << "no Container on the invoker";

    // Dump: every unit the player holds goes in, and the equipped vest comes off with the event.
    engine::GameObject* player = MakePlayer();
    Step();
    Manager()->AddItemToInventory(3, 1);
    ASSERT_TRUE(Manager()->Equip(player, 3, 0));
    // Forgets the events of equipping, so the unequip event found below must come from the dump.
    events.clear();
    Step1<ActionContainerDump>(box);
    // The player's holdings add to what was left: gem 2 + 1 = 3, bolt 1 + 3 = 4, and the vest is
    // new.
    EXPECT_EQ(Contents(*box), (Entries{{1, 3}, {2, 4}, {3, 1}}));
    EXPECT_TRUE(Manager()->playerInventory.items.begin() == Manager()->playerInventory.items.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "unequip Player 3"), events.end());
}

TEST_F(ContainerTest, StoredRecordReadsBackAndLoadsAgain) {
    Container* box = MakeBox({{gem, 2}});
    box->AddItem(2, 3);
    SaveLoadManager::Instance()->Save(1);
    Step();
    const auto file = folder.path() / engine::PlayerPrefs::FILE_NAME;
    // The key is made of the profile number padded to two digits, then the container's own id.
    const std::string key = "gamedata:01:container:" + box->gid;
    EXPECT_EQ(saves_fixtures::StoredValue(file, key),
              R"({"items":{"keys":[1,2],"values":[{"uuid":1,"amount":2},{"uuid":2,"amount":3}]}})");
    EXPECT_EQ(saves_fixtures::Sqlite(
                  file, "SELECT json_extract(value, '$.items.values[1].amount') FROM prefs WHERE key = '" + key + "'"),
              "3");

    // Taking out the gems leaves only the 3 bolts. The reset then drops those and brings back the
    // 2 gems, so the load that follows has to restore a state that differs from the present one.
    box->RemoveItem(1, 2);
    box->ResetData();
    EXPECT_EQ(Contents(*box), (Entries{{1, 2}})) << "a reset restores the initial items";
    SaveLoadManager::Instance()->Load(1);
    Step(2);
    EXPECT_EQ(Contents(*box), (Entries{{1, 2}, {2, 3}}));
}

TEST_F(ContainerTest, LoadingKeepsOnlySoundEntries) {
    struct Case {
        const char* name;
        const char* text;
        bool save;
        Entries expected;
    };
    // The uuid inside each value counts, not the key beside it: keys 1 and 9 both carry uuid 5,
    // and the later amount 8 wins over 1. A key without a value is ignored.
    const Case cases[] = {
        {"none entries and amounts <= 0 skipped",
         R"({"items":{"keys":[1,2,3,4],"values":[{"uuid":0,"amount":5},{"uuid":2,"amount":0},{"uuid":3,"amount":-4},{"uuid":4,"amount":6}]}})",
         true,
         {{4, 6}}},
        {"a uuid met twice keeps the last amount",
         R"({"items":{"keys":[1,9],"values":[{"uuid":5,"amount":1},{"uuid":5,"amount":8}]}})",
         true,
         {{5, 8}}},
        {"fewer values than keys", R"({"items":{"keys":[1,2],"values":[{"uuid":1,"amount":2}]}})", true, {{1, 2}}},
        {"saving switched off stays empty", R"({"items":{"keys":[1],"values":[{"uuid":1,"amount":2}]}})", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every box starts with 1 bolt, and no expected result contains it, so loading must
        // replace the initial items instead of adding to them.
        Container* box = MakeBox({{bolt, 1}});
        box->saveContainer = c.save;
        // Parses the text as the container's own record type and hands it over directly, without
        // going through the store.
        box->OnLoad(box->GetSaveDataType().Read(c.text));
        EXPECT_EQ(Contents(*box), c.expected);
        if (!c.save) {
            // With saving off there is nothing to store, but a reset still restores the initial
            // bolt.
            EXPECT_EQ(box->GetSaveData(), nullptr);
            box->ResetData();
            EXPECT_EQ(Contents(*box), (Entries{{2, 1}}));
        }
    }
    Container* box = MakeBox({{bolt, 1}});
    // Null takes the place of a record that could not be read as this type; the initial bolt goes
    // here too.
    box->OnLoad(nullptr);
    EXPECT_TRUE(Contents(*box).empty()) << "a record of another class leaves the container empty";
}

}  // namespace
