// The inventory manager: stacks and weight, unknown uuids, subtraction with equipped units,
// currency, buying and selling in single precision, recipes and using items.
#include <climits>

#include "engine/serialization/scene_file.h"
#include "framework/saves/save_load_manager.h"
#include "tests/framework/inventory/inventory_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;

// Runs the inventory manager through tables of cases and a few longer scenarios. A table row
// usually replaces the catalogue, adds its items and then calls FreshManager(), in that order,
// because a manager takes its tables from the database when it is built. Results are checked by
// return value, by the amounts held and by the events raised, all available at once. Action lists
// run later, so their log lines are read after Step().
constexpr const char* NO_UUID = "Could not find item UUID in item catalogue";

// The maximum weight is not set here, so the rows rely on the default of 100: 95 + 5 is admitted,
// 95 + 6 is not.
TEST_F(InventoryTest, AddingRespectsStacksAndTheWeightLimit) {
    struct Case {
        const char* name;
        int maxStack;
        float weight;
        bool limited;
        float heldWeight;  // of another item, held once
        int amount;
        int added;
    };
    // A stack limit of 0 still admits a first unit. With 95 held and a weight of 1, a request for
    // INT_MAX units is cut to the 5 that still fit.
    const Case cases[] = {
        {"stack of 3, 5 asked", 3, 0, false, 0, 5, 3},
        {"stack of 0: the first unit only", 0, 0, false, 0, 2, 1},
        {"95 held, 5 each: exactly the maximum", 99, 5, true, 95, 2, 1},
        {"95 held, 6 each: over at once", 99, 6, true, 95, 1, 0},
        {"limit off: weight does not matter", 99, 60, false, 95, 2, 2},
        {"nothing asked", 99, 0, false, 0, 0, 0},
        {"less than nothing asked", 99, 0, false, 0, -3, 0},
        {"the largest amount stops at the stack", 3, 0, false, 0, INT_MAX, 3},
        {"the largest amount stops at the weight", 99, 1, true, 95, INT_MAX, 5},
        {"a stack past the largest int", INT_MAX, 0, false, 0, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->inventoryCatalogue = DatabaseInventory::InventoryCatalogue();
        AddItem({1, 0, 99, c.heldWeight});
        AddItem({2, 0, c.maxStack, c.weight});
        database->inventorySettings.limitInventoryWeight = c.limited;
        InventoryManager* manager = FreshManager();
        // Rows without a held weight skip this, so item 1 is in the catalogue but not in the
        // inventory.
        if (c.heldWeight > 0) manager->AddItemToInventory(1, 1);
        int fired = 0;
        // Attached after the setup, so the counter sees just the call under test.
        manager->eventChangePlayerInventory.AddListener([&] { ++fired; });
        EXPECT_EQ(manager->AddItemToInventory(2, c.amount), c.added);
        EXPECT_EQ(manager->GetInventoryAmountOfItem(2), c.added);
        EXPECT_EQ(fired, 1);  // also when nothing was admitted
        // Exact comparison works because the weights are small whole numbers, and the row with the
        // huge amount weighs 0.
        EXPECT_EQ(manager->GetCurrentWeight(), c.heldWeight + c.weight * static_cast<float>(c.added));
    }
}

TEST_F(InventoryTest, TheWeightLimitFollowsItsVariableAndTheCacheFollowsChanges) {
    AddItem({1, 0, 99, 1.5f});
    AddItem({2, 0, 99, 0.25f});
    database->inventorySettings.limitInventoryWeight = true;
    // Set before the manager is created, as with the catalogue.
    database->inventorySettings.maxInventoryWeight.value = 4;
    InventoryManager* manager = Manager();
    EXPECT_EQ(manager->AddItemToInventory(1, 5), 2);  // 3.0; a third would be 4.5
    EXPECT_EQ(manager->GetCurrentWeight(), 3.0f);
    // 1.0 of the limit is left and a unit weighs 0.25, so 4 of the 9 are taken.
    EXPECT_EQ(manager->AddItemToInventory(2, 9), 4);  // up to exactly 4
    EXPECT_EQ(manager->GetCurrentWeight(), 4.0f);
    manager->SubstractItemFromInventory(1, 1);
    // 4.0 - 1.5: the weight was already read at 4.0, so a cached value that survived the
    // subtraction would show here. These weights are exact in binary, so equality is reliable.
    EXPECT_EQ(manager->GetCurrentWeight(), 2.5f);
}

TEST_F(InventoryTest, UnknownUuidsAreLoggedAndChangeNothing) {
    AddItem({1, 10});
    InventoryManager* manager = Manager();
    // A balance to lose, so that a purchase of an unknown item would be noticed; its own event is
    // cleared next.
    manager->SetCurrency(100);
    events.clear();
    log.Clear();
    EXPECT_EQ(manager->AddItemToInventory(99, 1), 0);
    EXPECT_EQ(manager->SubstractItemFromInventory(99, 1), 0);
    EXPECT_EQ(manager->GetInventoryAmountOfItem(99), 0);
    EXPECT_FALSE(manager->BuyItem(99, 1, nullptr));
    EXPECT_FALSE(manager->SellItem(99, 1, nullptr));
    // One message for each of the five calls above.
    EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>(5, NO_UUID));
    // Using and equipping an unknown uuid answer false without a message.
    engine::GameObject* player = MakePlayer();
    EXPECT_FALSE(manager->ConsumeItem(99));
    EXPECT_FALSE(manager->Equip(player, 99, 0));
    EXPECT_EQ(manager->HasEquiped(player, 99), 0);
    // Still five, so the three calls since then logged no error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager->GetCurrency(), 100);
    EXPECT_TRUE(manager->playerInventory.items.empty());
}

TEST_F(InventoryTest, SubtractingStopsAtWhatIsHeld) {
    AddItem({1});
    AddItem({2});
    InventoryManager* manager = Manager();
    manager->AddItemToInventory(1, 4);
    events.clear();
    // Item 2 is in the catalogue but not held, which is a silent 0, unlike an unknown uuid.
    EXPECT_EQ(manager->SubstractItemFromInventory(2, 3), 0);  // not held: no event
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager->SubstractItemFromInventory(1, 10), 4);
    // The entry is removed when the last unit goes, not kept with an amount of 0.
    EXPECT_FALSE(manager->playerInventory.items.Contains(1));
    EXPECT_EQ(events, std::vector<std::string>{"inventory"});
}

TEST_F(InventoryTest, SubtractingEquippedUnitsTakesThemOffFirst) {
    Item* ring = AddItem({5, 0, 99, 0, TypeBit(2) | TypeBit(4)});
    ring->equipable = true;
    ring->fillAllTypes = true;
    ring->actionsOnUnequip = LoggingList("unequip");
    engine::GameObject* player = MakePlayer();
    InventoryManager* manager = Manager();
    manager->AddItemToInventory(5, 1);
    ASSERT_TRUE(manager->Equip(player, 5, 2));
    // One unit is held but two slots are worn, because the ring fills both its types. Taking that
    // unit must therefore empty both.
    EXPECT_EQ(manager->HasEquiped(player, 5), 2);
    events.clear();
    log.Clear();
    EXPECT_EQ(manager->SubstractItemFromInventory(5, 1), 1);
    // The first inventory event goes with the unequip, the second with the subtraction itself.
    EXPECT_EQ(events, (std::vector<std::string>{"unequip Player 5", "inventory", "inventory"}));
    EXPECT_EQ(manager->HasEquiped(player, 5), 0);
    Step();
    // Its unequip actions ran once per slot emptied, on the player.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"unequip", "Player", "unequip", "Player"}));

    // A player without equipment wears nothing and gets no component from a subtraction.
    engine::Object::DestroyImmediate(player);
    engine::GameObject* bare = MakePlayer(false);
    manager->AddItemToInventory(5, 1);
    log.Clear();
    EXPECT_EQ(manager->SubstractItemFromInventory(5, 1), 1);
    EXPECT_EQ(bare->GetComponent<CharacterEquipment>(), nullptr);
    // Adding missing equipment logs a warning, so a count of 0 shows that the subtraction did not
    // go through that path.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST_F(InventoryTest, CurrencyClampsOnlyWhereItShould) {
    InventoryManager* manager = Manager();
    struct Case {
        const char* name;
        std::function<void()> change;
        int expected;
    };
    // The rows share one manager and run in order, each starting from the balance the previous one
    // left: 10, then 10 - 25 stops at 0, then adding -7 gives -7. Adding may go below zero;
    // subtracting and setting may not. The last row uses INT_MIN because its negation does not fit
    // an int, so subtraction can't simply add the negated amount.
    const Case cases[] = {
        {"add", [&] { manager->AddCurrency(10); }, 10},
        {"subtract below zero", [&] { manager->SubstractCurrency(25); }, 0},
        {"add a negative amount", [&] { manager->AddCurrency(-7); }, -7},
        {"set below zero", [&] { manager->SetCurrency(-5); }, 0},
        {"set", [&] { manager->SetCurrency(INT_MAX - 1); }, INT_MAX - 1},
        {"add past the largest int", [&] { manager->AddCurrency(10); }, INT_MAX},
        {"subtract past the smallest",
         [&] { manager->SetCurrency(0), manager->AddCurrency(INT_MIN), manager->SubstractCurrency(INT_MIN); }, 0},
    };
    for (const Case& c : cases) {
        events.clear();
        c.change();
        EXPECT_EQ(manager->GetCurrency(), c.expected) << c.name;
        EXPECT_FALSE(events.empty()) << c.name;
        // Compares with the size rather than with 1, since the last row makes several changes;
        // what matters is that no other kind of event appears.
        EXPECT_EQ(std::count(events.begin(), events.end(), "currency"), static_cast<long>(events.size())) << c.name;
    }
}

TEST_F(InventoryTest, BuyingAndSellingRoundInSinglePrecision) {
    struct Case {
        const char* name;
        bool buy;
        int price, maxStack, held, currency, amount;
        float percent;  // <0: no merchant
        bool result;
        int currencyAfter, heldAfter;
    };
    // When only 2 of 3 fit, the price is for 2: 15 - 10 leaves 5. The total is floored once, not
    // per unit: 2 x 7 x 0.8 is 11.2 and pays 11, where flooring each 5.6 would pay 10. 0.7f lies
    // slightly below 0.7, and its product with 10 rounds to 7 in float but stays under 7 in
    // double. 2 x 2000000000 would wrap to -294967296 in an int, a cost that a balance of 100
    // would seem to cover.
    const Case cases[] = {
        {"buy 3 at 10, half price", true, 10, 99, 0, 15, 3, 0.5f, true, 0, 3},
        {"buy 3 at 10, half price, one short", true, 10, 99, 0, 14, 3, 0.5f, false, 14, 0},
        {"buy 3, only 2 fit: pay for 2", true, 10, 2, 0, 15, 3, 0.5f, true, 5, 2},
        {"buy, nothing fits", true, 10, 1, 1, 50, 1, 0.5f, false, 50, 1},
        {"buy 10 at 1, 0.7: float 0.7f x 10 is 7", true, 1, 99, 0, 7, 10, 0.7f, true, 0, 10},
        {"buy without a merchant: full price", true, 10, 99, 0, 30, 3, -1, true, 0, 3},
        {"sell 2 at 7, 0.8: floor 11.2", false, 7, 99, 2, 0, 2, 0.8f, true, 11, 0},
        {"sell 1 at 7, 0.8: 5", false, 7, 99, 1, 0, 1, 0.8f, true, 5, 0},
        {"sell more than held", false, 7, 99, 1, 0, 2, 0.8f, false, 0, 1},
        {"sell nothing", false, 7, 99, 1, 3, 0, 0.8f, false, 3, 1},
        {"sell less than nothing", false, 7, 99, 1, 3, -2, 0.8f, false, 3, 1},
        {"sell without a merchant", false, 7, 99, 3, 0, 3, -1, true, 21, 0},
        {"buy 2 at 2e9: the cost does not wrap", true, 2000000000, 99, 0, 100, 2, -1, false, 100, 0},
        {"sell 2 at 2e9: the gain saturates", false, 2000000000, 99, 2, 0, 2, -1, true, INT_MAX, 0},
        {"sell 2 at 2e9 to a merchant: the floored gain saturates", false, 2000000000, 99, 2, 0, 2, 0.8f, true, INT_MAX,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->inventoryCatalogue = DatabaseInventory::InventoryCatalogue();
        AddItem({3, c.price, c.maxStack});
        // One value serves both directions, as a row either buys or sells.
        Merchant* merchant = c.percent < 0 ? nullptr : MakeMerchant(c.percent, c.percent);
        InventoryManager* manager = FreshManager();
        manager->AddItemToInventory(3, c.held);
        manager->SetCurrency(c.currency);
        // A separate record, attached after the setup, so the events of the initial amount and
        // balance are not in it.
        std::vector<std::string> order;
        manager->eventChangePlayerInventory.AddListener([&] { order.push_back("inventory"); });
        manager->eventChangePlayerCurrency.AddListener([&] { order.push_back("currency"); });
        const bool result = c.buy ? manager->BuyItem(3, c.amount, merchant) : manager->SellItem(3, c.amount, merchant);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(manager->GetCurrency(), c.currencyAfter);
        // Get answers 0 for an item that is no longer held, so sold-out rows need no special case.
        EXPECT_EQ(manager->playerInventory.items.Get(3), c.heldAfter);
        if (c.result) {
            // The goods change hands before the money in both directions.
            EXPECT_EQ(order, (std::vector<std::string>{"inventory", "currency"}));
        } else {
            // The inventory event is not checked here, because an add that admits nothing still
            // raises it.
            EXPECT_EQ(std::count(order.begin(), order.end(), "currency"), 0);  // a refusal moves no money
        }
    }
}

TEST_F(InventoryTest, RecipesMatchEitherOrderAndCheckEachAmount) {
    struct Case {
        const char* name;
        bool sameItem;
        int amountA, amountB;
        int heldA, heldB;
        bool removeItems, withActions;
        bool result;
        int heldAAfter, heldBAfter;
    };
    // The two amounts are compared with the held count one by one, not as a sum. For the same item
    // twice, 2 and 2 pass with 2 held and leave 0, as the second removal finds nothing left; 3 and
    // 1 fail because 3 exceeds 2.
    const Case cases[] = {
        {"b then a, enough", false, 2, 1, 2, 1, true, true, true, 0, 0},
        {"too few of a", false, 2, 1, 1, 5, true, true, false, 1, 5},
        {"kept ingredients", false, 1, 1, 1, 1, false, true, true, 1, 1},
        {"no actions: still crafted", false, 1, 1, 1, 1, true, false, true, 0, 0},
        {"the same item twice, 2 and 2 of 2 held", true, 2, 2, 2, 2, true, true, true, 0, 0},
        {"the same item twice, 3 needed of 2 held", true, 3, 1, 2, 2, true, true, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->inventoryCatalogue = DatabaseInventory::InventoryCatalogue();
        Item* a = AddItem({10});
        Item* b = c.sameItem ? a : AddItem({11});
        Recipe* recipe = AddRecipe(a, c.amountA, b, c.amountB);
        recipe->removeItemsOnCraft = c.removeItems;
        if (c.withActions) recipe->actionsList = LoggingList("craft");
        InventoryManager* manager = FreshManager();
        manager->AddItemToInventory(a->uuid, c.heldA);
        // With one item on both sides the amount was added above; adding it again would double
        // what the row says is held.
        if (!c.sameItem) manager->AddItemToInventory(b->uuid, c.heldB);
        // The recipe was declared as a, b and is asked for as b, a.
        EXPECT_TRUE(manager->ExistsRecipe(b->uuid, a->uuid));
        EXPECT_EQ(manager->UseRecipe(b->uuid, a->uuid), c.result);
        EXPECT_EQ(manager->playerInventory.items.Get(a->uuid), c.heldAAfter);
        if (!c.sameItem) {
            EXPECT_EQ(manager->playerInventory.items.Get(b->uuid), c.heldBAfter);
        }
        Step();
        const bool crafted = c.result && c.withActions;
        // Just the list's name is logged, without the line naming an invoker that the use and
        // equip lists produce.
        EXPECT_EQ(log.Messages(engine::LogType::Info),
                  crafted ? std::vector<std::string>{"craft"} : std::vector<std::string>{});
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    }
    // Manager() returns the one from the last row here; uuid 12 is in no recipe.
    EXPECT_FALSE(Manager()->ExistsRecipe(10, 12));
    EXPECT_FALSE(Manager()->UseRecipe(10, 12));
}

TEST_F(InventoryTest, UsingAnItemRunsACopyOfItsActionsOnThePlayer) {
    struct Case {
        const char* name;
        bool onClick, consume, withActions, withPlayer;
        int held;
        bool result;
        int heldAfter;
        std::vector<std::string> lines;
    };
    // The unit is spent when onClick and consumeItem are set and one is held, whether or not there
    // are actions to run. A refusal, for an item that is not clickable or not held, uses nothing
    // up.
    const Case cases[] = {
        {"consumed", true, true, true, true, 2, true, 1, {"use", "Player"}},
        {"kept", true, false, true, true, 1, true, 1, {"use", "Player"}},
        {"not clickable", false, true, true, true, 1, false, 1, {}},
        {"none held", true, true, true, true, 0, false, 0, {}},
        {"no actions: nothing to run, a unit used", true, true, false, true, 1, true, 0, {}},
        {"no player: the manager is the invoker",
         true,
         true,
         true,
         false,
         1,
         true,
         0,
         {"use", "Orvane.Inventory.InventoryManager(singleton)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->inventoryCatalogue = DatabaseInventory::InventoryCatalogue();
        Item* potion = AddItem({8});
        potion->onClick = c.onClick;
        potion->consumeItem = c.consume;
        if (c.withActions) potion->actionsOnClick = LoggingList("use");
        InventoryManager* manager = FreshManager();
        // Made after FreshManager(), which destroys the characters created before it.
        if (c.withPlayer) MakePlayer();
        manager->AddItemToInventory(8, c.held);
        EXPECT_EQ(manager->ConsumeItem(8), c.result);
        // Checked before the step: the unit is gone at once, while the actions have yet to run.
        EXPECT_EQ(manager->playerInventory.items.Get(8), c.heldAfter);
        Step();
        EXPECT_EQ(log.Messages(engine::LogType::Info), c.lines);
        // The copy destroyed itself when its run ended; the template stays.
        EXPECT_EQ(engine::GameObject::Find("use(Clone)"), nullptr);
        EXPECT_NE(LoggingList("use"), nullptr);
    }
}

TEST_F(InventoryTest, AListWithoutActionsIsLoggedAndItsCopyRemoved) {
    Item* potion = AddItem({8});
    std::string error;
    potion->actionsOnClick = dynamic_cast<Orvane::Core::IActionsList*>(engine::ResolveTemplateMember(
        "templates/bare.prefab.json", 2, Orvane::Core::IActionsList::StaticType(), error));
    // A null list would turn this into the case of an item with no actions, so the test stops here
    // instead.
    ASSERT_NE(potion->actionsOnClick.Get(), nullptr) << error;
    InventoryManager* manager = Manager();
    manager->AddItemToInventory(8, 1);
    EXPECT_TRUE(manager->ConsumeItem(8));
    // The unit is spent although the list could not run.
    EXPECT_EQ(manager->GetInventoryAmountOfItem(8), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "has no Actions component"));
    Step();
    EXPECT_EQ(engine::GameObject::Find("Bare(Clone)"), nullptr);
    // The template's message "bare" would be an info line, so an empty log shows that its actions
    // did not run.
    EXPECT_TRUE(InfoLines().empty());
}

TEST_F(InventoryTest, AChangeOfProfileReplacesTheManager) {
    AddItem({1});
    InventoryManager* first = Manager();
    first->AddItemToInventory(1, 2);
    // The reference turns false once its object is destroyed, whereas the raw pointer would dangle
    // after the step.
    engine::Ref<InventoryManager> old(first);
    Orvane::Core::SaveLoadManager::Instance()->SetCurrentProfile(4);
    EXPECT_TRUE(old);  // destroyed at the end of the frame
    Step();
    EXPECT_FALSE(old);
    // Asks for the instance directly, because the fixture's Manager() would hand back the pointer
    // to the destroyed one.
    InventoryManager* fresh = InventoryManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetItem(1), database->inventoryCatalogue.items[0].Get());
    // The two units added under the earlier profile do not carry over, while the item table is
    // built again from the database.
    EXPECT_TRUE(fresh->playerInventory.items.empty());
    // The fresh manager listens again: a later change replaces it too.
    engine::Ref<InventoryManager> second(fresh);
    Orvane::Core::SaveLoadManager::Instance()->SetCurrentProfile(5);
    Step();
    EXPECT_FALSE(second);
}

}  // namespace
