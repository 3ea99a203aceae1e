// The item catalogue: defaults, look-ups for pickers, recipe keys, type bits, the asset file
// form, and the tables the manager builds from authored data with gaps and repeats.
#include <climits>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/serialization/asset_registry.h"
#include "framework/core/actions.h"
#include "tests/framework/inventory/inventory_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;

// Follows catalogue data from default objects, through look-ups and keys, to asset files and the
// tables InventoryManager builds. The fixture supplies an in-memory database that most tests fill
// by hand, while the file test writes its own assets and loads them. The manager reads the
// database when it is first asked for, so a test has to finish the catalogue before it calls
// Manager(). Gaps, repeats and incomplete recipes are expected data: they are skipped, with a
// warning for repeats and missing ingredients.
TEST_F(InventoryTest, NewDatabaseAndItemCarryTheirDefaults) {
    DatabaseInventory fresh;
    // One slot for each bit of a 32-bit type mask, so numbers 0 to 31 have an entry even in a new
    // database.
    ASSERT_EQ(fresh.inventoryCatalogue.itemTypes.size(), 32u);
    for (const ItemType& type : fresh.inventoryCatalogue.itemTypes) {
        EXPECT_EQ(type.id, "");
        EXPECT_EQ(type.name.content, "");
    }
    EXPECT_EQ(fresh.GetItemTypesNames(), std::vector<std::string>(32, ""));
    EXPECT_TRUE(fresh.inventoryCatalogue.items.empty());
    const auto& s = fresh.inventorySettings;
    EXPECT_TRUE(s.onDragGrabItem && s.saveInventory && s.dragItemsToCombine && s.canDropItems);
    EXPECT_FALSE(s.pauseTimeOnUI || s.limitInventoryWeight);
    EXPECT_EQ(s.dropItemMaxDistance, 2.0f);
    EXPECT_EQ(s.maxInventoryWeight.GetValue(nullptr), 100.0f);
    EXPECT_EQ(s.cursorDragHotspot, engine::Vector2(0, 0));

    Item item;
    EXPECT_EQ(item.uuid, -1);
    EXPECT_EQ(item.itemColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(item.maxStack, 99);
    EXPECT_TRUE(item.onClick && item.consumeItem);
    EXPECT_FALSE(item.equipable || item.fillAllTypes);
    Recipe recipe;
    EXPECT_EQ(recipe.amountA, 1);
    EXPECT_EQ(recipe.amountB, 1);
    EXPECT_TRUE(recipe.removeItemsOnCraft);
    Merchant merchant;
    EXPECT_EQ(merchant.purchasePercent.GetValue(nullptr), 1.0f);
    EXPECT_EQ(merchant.sellPercent.GetValue(nullptr), 0.8f);
    EXPECT_EQ(Merchant::Ware().maxAmount, 10);
}

// The results are positions in the raw item list, so the gap at 1 keeps its number and the items
// are at 0, 2, 3 and 4.
TEST_F(InventoryTest, SuggestionsIgnoreCaseAndListPositionsOnce) {
    Item* sword = AddItem({50});
    sword->itemName.content = "Iron Sword";
    database->inventoryCatalogue.items.emplace_back();  // a gap
    Item* potion = AddItem({60});
    potion->itemName.content = "Potion";
    potion->itemDescription.content = "Heals a sword wound";
    Item* both = AddItem({70});
    both->itemName.content = "sword of swords";
    both->itemDescription.content = "a SWORD";
    AddItem({80})->itemName.content = "Shield";

    struct Case {
        const char* hint;
        std::vector<int> positions;
    };
    // SWORD finds 0 by name, 2 by description and 3 by both, which is listed once. An empty hint
    // matches every item but still leaves out the gap.
    for (const Case& c : {Case{"SWORD", {0, 2, 3}}, Case{"", {0, 2, 3, 4}}, Case{"heals", {2}}, Case{"axe", {}}})
        EXPECT_EQ(database->GetItemSuggestions(c.hint), c.positions) << c.hint;
}

TEST_F(InventoryTest, TypeNamesAndPickerIds) {
    auto& types = database->inventoryCatalogue.itemTypes;
    types[0].id = "Weapons";
    types[0].name.content = "Sword";
    types[1].name.content = "Helmet";
    // The picker id joins id and name with a slash. The next type has no id and gives its name
    // alone, without a leading slash.
    EXPECT_EQ(database->GetItemTypesIDs()[0], "Weapons/Sword");
    EXPECT_EQ(database->GetItemTypesIDs()[1], "Helmet");
    EXPECT_EQ(database->GetItemTypesNames()[1], "Helmet");
    // The lists follow the actual number of types: an emptied catalogue gives no names, not 32
    // blank ones.
    types.clear();
    EXPECT_TRUE(database->GetItemTypesNames().empty());
    EXPECT_TRUE(database->GetItemTypesIDs().empty());
}

TEST_F(InventoryTest, RecipeKeysAreUnorderedPairs) {
    struct Case {
        Recipe::Key a, b;
        bool equal;
    };
    for (const Case& c : {Case{{3, 7}, {7, 3}, true}, Case{{3, 7}, {3, 7}, true}, Case{{5, 5}, {5, 5}, true},
                          Case{{5, 5}, {5, 6}, false}, Case{{3, 7}, {3, 8}, false}})
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.item1 << "," << c.a.item2 << " vs " << c.b.item1 << "," << c.b.item2;
    // Keys that compare equal must hash alike, or a hashed table would miss a recipe asked for in
    // the other order. Both orders give 4 here.
    EXPECT_EQ(Recipe::Key(3, 7).GetHashCode(), 4);
    EXPECT_EQ(Recipe::Key(7, 3).GetHashCode(), 4);
    EXPECT_EQ(Recipe::Key::Hash{}(Recipe::Key(3, 7)), Recipe::Key::Hash{}(Recipe::Key(7, 3)));
}

TEST_F(InventoryTest, HolderTextAndTypeBits) {
    ItemHolder holder;
    EXPECT_EQ(holder.ToString(), "(none)");
    holder.item = AddItem({5});
    EXPECT_EQ(holder.ToString(), "item5");

    EXPECT_EQ(TypeBit(0), 1);
    EXPECT_EQ(TypeBit(31), INT_MIN);  // bit 31 is a valid type
    EXPECT_EQ(TypeBit(32), 1);  // masked, never shifted out of range
    // -1 has all 32 bits set and INT_MIN only bit 31, so both pass; INT_MAX has bits 0 to 30 and
    // fails. The test must therefore look for a nonzero result, since bit 31 makes the masked
    // value negative.
    EXPECT_TRUE(HasTypeBit(-1, 31));
    EXPECT_TRUE(HasTypeBit(INT_MIN, 31));
    EXPECT_FALSE(HasTypeBit(INT_MAX, 31));
    // Valid numbers are 0 to 31. The check matters because TypeBit(32) wraps round to the bit of
    // type 0 instead of failing.
    EXPECT_FALSE(IsTypeNumber(32));
    EXPECT_FALSE(IsTypeNumber(-1));
}

// Writes an item and a database as files and loads them, then drops the asset cache to see how the
// manager copes when its database disappears.
TEST_F(InventoryTest, TheDatabaseFileNamesItemsAndTheirTemplateActions) {
    // An output stream does not create folders, so the parent path is made first.
    auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((folder.path() / "assets" / rel).parent_path());
        std::ofstream(folder.path() / "assets" / rel) << text;
    };
    // The type mask -2147483648 is INT_MIN, bit 31 alone, so the file has to carry the sign bit
    // through unchanged.
    write("inventory/Potion.asset.json", R"({"format":"busdefense-asset/1","type":"Orvane.Inventory.Item",
        "uuid": 7, "itemName": {"content": "Potion"}, "price": 15, "weight": 0.5, "itemTypes": -2147483648,
        "actionsOnClick": {"asset": "templates/use.prefab.json", "ref": 1}})");
    write("Resources/Orvane/Databases/DatabaseInventory.asset.json",
          R"({"format":"busdefense-asset/1","type":"Orvane.Inventory.DatabaseInventory",
        "inventoryCatalogue": {"items": [{"asset": "inventory/Potion.asset.json"}, null],
                               "itemTypes": [{"id": "Drinks", "name": {"content": "Potion"}}]},
        "inventorySettings": {"limitInventoryWeight": true}})");
    DatabaseInventory* loaded = DatabaseInventory::Load();
    // The file's database must be a different object from the one the fixture built in memory.
    ASSERT_NE(loaded, database);
    EXPECT_EQ(DatabaseInventory::Load(), loaded);  // every caller gets the same object
    // The null entry keeps its slot on loading; it is the manager that leaves it out of its table.
    ASSERT_EQ(loaded->inventoryCatalogue.items.size(), 2u);
    Item* potion = loaded->inventoryCatalogue.items[0].Get();
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->itemTypes, INT_MIN);
    ASSERT_NE(potion->actionsOnClick.Get(), nullptr);  // the object id picked the object's list
    EXPECT_EQ(potion->actionsOnClick.Get(), LoggingList("use"));
    EXPECT_EQ(loaded->GetItemTypesIDs(), std::vector<std::string>{"Drinks/Potion"});
    EXPECT_TRUE(loaded->inventorySettings.limitInventoryWeight);

    // The manager builds its table from it, skipping the gap.
    InventoryManager* manager = Manager();
    EXPECT_EQ(manager->itemsCatalogue.size(), 1u);
    EXPECT_EQ(manager->GetItem(7), potion);
    EXPECT_EQ(InventoryManager::INVENTORY.Get(), loaded);

    // The manager keeps the database weakly: once the cache drops it, the next use loads it again.
    engine::AssetRegistry::ClearCache();
    EXPECT_FALSE(InventoryManager::INVENTORY);
    EXPECT_EQ(manager->GetItem(7), nullptr);  // the items went with it
    EXPECT_NE(manager->GetSaveData(), nullptr);
    EXPECT_NE(InventoryManager::INVENTORY.Get(), nullptr);
    // The setting is false in a new database and true in the file, so this shows that the file was
    // read again and not replaced by defaults.
    EXPECT_TRUE(InventoryManager::INVENTORY->inventorySettings.limitInventoryWeight);
}

// Three items share uuid 5 and a single one has 6, so the item table ends with two entries. Of
// four recipe slots only the first is usable.
TEST_F(InventoryTest, CreationSkipsGapsAndKeepsTheFirstOfARepeat) {
    Item* first = AddItem({5, 10});
    database->inventoryCatalogue.items.emplace_back();
    Item* second = AddItem({5, 20});
    AddItem({5, 30});
    Item* other = AddItem({6});
    Recipe* kept = AddRecipe(first, 1, other, 1);
    AddRecipe(other, 2, first, 2);  // the same unordered pair
    AddRecipe(first, 1, nullptr, 1);  // an empty ingredient
    database->inventoryCatalogue.recipes.emplace_back();  // a gap

    InventoryManager* manager = Manager();
    EXPECT_EQ(manager->itemsCatalogue.size(), 2u);
    EXPECT_EQ(manager->GetItem(5), first);
    EXPECT_NE(manager->GetItem(5), second);
    EXPECT_EQ(manager->recipes.size(), 1u);
    // The recipe was added as (5, 6) and is looked up as (6, 5), which works because keys are
    // unordered.
    EXPECT_EQ(manager->recipes.at(Recipe::Key(6, 5)).Get(), kept);
    const auto warnings = log.Messages(engine::LogType::Warning);
    // Two later items repeat uuid 5, yet exactly one warning names it.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("Duplicated item UUID 5") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("Duplicated recipe") != std::string::npos; }),
              1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "lacks an ingredient"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

// The game's own catalogue, from the assets folder.
TEST(GameInventory, TheShippedCatalogueLoadsWhole) {
    engine::Engine engine;
    engine::LogCapture log;
    // An earlier test may have left a database in the cache under the same path. Clearing it makes
    // this test read the real files, and clearing it again at the end leaves nothing behind for
    // later tests.
    engine::AssetRegistry::ClearCache();
    std::string error;
    // The cast gives null for an asset of another class as well as for a failed load, so the
    // assertion covers both.
    auto* database = dynamic_cast<DatabaseInventory*>(
        engine::AssetRegistry::TryLoad("Resources/Orvane/Databases/DatabaseInventory.asset.json", error));
    ASSERT_NE(database, nullptr) << error;
    EXPECT_EQ(database->inventoryCatalogue.itemTypes.size(), 32u);
    ASSERT_EQ(database->inventoryCatalogue.items.size(), 4u);
    for (const auto& item : database->inventoryCatalogue.items) {
        // A reference that could not be resolved would leave a null here. It has to stop the test,
        // because the item is used just below.
        ASSERT_NE(item.Get(), nullptr);
        // Every action list named by an item is a list on a template object with an Actions.
        for (Orvane::Core::IActionsList* list :
             {item->actionsOnClick.Get(), item->actionsOnEquip.Get(), item->actionsOnUnequip.Get()})
            if (list) {
                // Action lists are optional and null ones are passed over; one that is present
                // must sit beside an Actions component.
                EXPECT_NE(list->gameObject()->GetComponent<Orvane::Core::Actions>(), nullptr) << item->name;
            }
    }
    ASSERT_EQ(database->inventoryCatalogue.recipes.size(), 1u);
    EXPECT_NE(database->inventoryCatalogue.recipes[0]->itemToCombineB.item.Get(), nullptr);
    auto* mechanic = dynamic_cast<Merchant*>(engine::AssetRegistry::TryLoad("inventory/mechanic.asset.json", error));
    ASSERT_NE(mechanic, nullptr) << error;
    ASSERT_EQ(mechanic->warehouse.wares.size(), 2u);
    EXPECT_EQ(mechanic->warehouse.wares[0].item.ToString(), "Medkit");
    EXPECT_TRUE(mechanic->warehouse.wares[0].limitAmount);
    EXPECT_EQ(mechanic->sellPercent.GetValue(nullptr), 0.8f);
    // Loading can succeed and still log errors, so the log is checked on top of the objects.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    engine::AssetRegistry::ClearCache();
}

}  // namespace
