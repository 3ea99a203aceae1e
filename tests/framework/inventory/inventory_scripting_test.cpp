// The inventory's actions, conditions and igniters authored in one small scene file by field
// name, each run once, with the "no target" and "no component" paths.
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/json_fields.h"
#include "engine/serialization/scene_file.h"
#include "framework/inventory/scripting/inventory_actions.h"
#include "framework/inventory/scripting/inventory_conditions.h"
#include "framework/inventory/scripting/inventory_igniters.h"
#include "tests/framework/inventory/inventory_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;

// Each igniter's trigger logs the igniter's name, then the name of the target it fired with.
std::string Watch(int id, const std::string& name, const std::string& igniter) {
    // Builds one listening object that takes three consecutive ids: id for the object, id + 1 for
    // the igniter and id + 2 for the action list. Watch(10, ...) uses 10, 11 and 12, so callers
    // must leave at least three between calls. The igniter text must end in its closing brace with
    // nothing after it, because the last character is cut off so that the igniter's id can be
    // appended before the object is closed again.
    const std::string i = std::to_string(id);
    return R"({ "id": )" + i + R"(, "name": ")" + name + R"(", "components": [
        { "type": "Trigger", "igniters": { "keys": [-1], "values": [ { "ref": )" +
           std::to_string(id + 1) + R"( } ] }, "items": [ { "option": 1, "actions": { "ref": )" +
           std::to_string(id + 2) + R"( } } ] },
        )" +
           igniter.substr(0, igniter.size() - 1) + R"(, "id": )" + std::to_string(id + 1) + R"( },
        { "type": "Actions", "id": )" +
           std::to_string(id + 2) + R"(, "actionsList": { "type": "IActionsList", "actions": [
          { "type": "ActionDebugMessage", "message": ")" +
           name + R"(" }, { "type": "ActionDebugName" } ] } } ] })";
}

// Runs each scripting piece by itself from a scene written as text. The constructor writes the
// item files and puts the items into the catalogue, Load turns a test's object list into a scene,
// and Run or Check then finds an object by name and calls its action or condition directly with a
// chosen invoker. Actions report true even when they change nothing, so the tests read the outcome
// from the manager, the equipment and the log.
class InventoryScriptingTest : public InventoryTest {
protected:
    InventoryScriptingTest() {
        const auto assets = folder.path() / "assets";
        WriteFile(assets / "templates/crate.prefab.json",
                  R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"Dropped crate","components":[]}]})");
        struct ItemFile {
            const char* file;
            const char* body;
        };
        // The itemTypes field is a bit mask in which bit n stands for slot n. The hat's 2 is bit
        // 1, so it goes into slot 1; the boots' 8 is bit 3, so slot 3; the cog's -2147483648 is
        // the sign bit alone, so slot 31; the plain item has no bit and fits nowhere. The tests
        // rely on the uuids 1 to 4 and on these slots.
        const ItemFile items[] = {
            {"hat",
             R"("uuid": 1, "itemName": {"content": "Hat"}, "price": 10, "maxStack": 5, "itemTypes": 2, "equipable": true)"},
            {"boots", R"("uuid": 2, "itemName": {"content": "Boots"}, "price": 4, "itemTypes": 8, "equipable": true,
                         "prefab": {"asset": "templates/crate.prefab.json"})"},
            {"cog", R"("uuid": 3, "itemName": {"content": "Cog"}, "itemTypes": -2147483648, "equipable": true)"},
            {"plain", R"("uuid": 4, "itemName": {"content": "Plain"}, "equipable": true)"},
        };
        for (const ItemFile& entry : items) {
            const std::string path = std::string("items/") + entry.file + ".asset.json";
            // The bodies above hold bare fields only; the opening brace, the format, the type and
            // the closing brace are added here, so a body must not bring its own.
            WriteFile(assets / path, std::string(R"({"format":"busdefense-asset/1","type":"Orvane.Inventory.Item",)") +
                                         entry.body + "}");
            std::string error;
            auto* item = dynamic_cast<Item*>(engine::AssetRegistry::Load(path, Item::StaticType(), error));
            EXPECT_NE(item, nullptr) << error;
            database->inventoryCatalogue.items.emplace_back(item);
        }
    }

    // Takes the objects as a comma-separated list without a comma at either end, since the text is
    // placed between the array brackets as it is. All objects of one call share a single set of
    // ids, which the "ref" fields point into.
    void Load(const std::string& objects) {
        engine::Scene* scene = engine::SceneManager::CreateScene("Authored");
        const std::string text = R"({"format":"busdefense-scene/1","objects":[)" + objects + "]}";
        auto loaded =
            engine::SceneFile::Load(engine::ParseJson(text, "inventory.scene.json"), "inventory.scene.json", *scene);
        engine.EndConstruction(loaded);
    }

    template <class T> T* Piece(const std::string& object) {
        engine::GameObject* go = engine::GameObject::Find(object);
        // A missing object fails the test here and still returns null, because an ASSERT cannot be
        // used in a function that returns a value. A missing component gives null without a
        // failure of its own.
        EXPECT_NE(go, nullptr) << object;
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool Run(const std::string& object, engine::GameObject* invoker) {
        // Looks the action up by its interface, so one helper serves every action type. The action
        // gets an empty action list and index 0, and a missing piece counts as false.
        auto* action = Piece<Orvane::Core::IAction>(object);
        return action && action->InstantExecute(invoker, {}, 0);
    }
    bool Check(const std::string& object, engine::GameObject* invoker) {
        // False can mean that the condition does not hold or that no condition was found. A
        // misspelt object name cannot pass as the first, because Piece has already failed the test
        // by then.
        auto* condition = Piece<Orvane::Core::ICondition>(object);
        return condition && condition->Check(invoker);
    }
};

// These objects take ids 1 to 3, and the selectors in the scenes point at the guard as ref 2 and
// the bystander as ref 3. The list has no trailing comma, so each test adds one before its own
// objects. The bystander must start without equipment, since both the equip action and the
// equipment condition are tested on that state.
constexpr const char* CHARACTERS = R"(
    { "id": 1, "name": "Player", "components": [ { "type": "HookPlayer" }, { "type": "PlayerEquipment" } ] },
    { "id": 2, "name": "Guard", "components": [ { "type": "CharacterEquipment" } ] },
    { "id": 3, "name": "Bystander", "components": [] })";

TEST_F(InventoryScriptingTest, ActionsAuthoredByFieldName) {
    // Fields that are left out matter as much as those given. A shop action without "action" buys
    // and with 1 it sells; ActionUnequip without "unequip" goes by types and with 1 by item; an
    // action without "character" works on the player, whoever invokes it. Note the two ways to
    // name a slot: "type_" in ActionEquip is the slot number, while "types" in ActionUnequip is a
    // mask, so 1 in the first and 2 in the second both mean slot 1.
    Load(std::string(CHARACTERS) + R"(,
    { "id": 10, "name": "Buy3Hats", "components": [ { "type": "ActionInventoryShop", "item": { "item": { "asset": "items/hat.asset.json" } }, "amount": 3 } ] },
    { "id": 11, "name": "Sell1Hat", "components": [ { "type": "ActionInventoryShop", "action": 1, "item": { "item": { "asset": "items/hat.asset.json" } } } ] },
    { "id": 12, "name": "BuyNothing", "components": [ { "type": "ActionInventoryShop" } ] },
    { "id": 13, "name": "Craft", "components": [ { "type": "ActionInventoryRecipe", "item1": { "item": { "asset": "items/boots.asset.json" } }, "item2": { "item": { "asset": "items/hat.asset.json" } } } ] },
    { "id": 14, "name": "Drop", "components": [ { "type": "ActionInventoryInstantiate", "item": { "item": { "asset": "items/boots.asset.json" } },
        "target": { "target": 2, "offset": [0, 0, 2] } } ] },
    { "id": 15, "name": "DropNoPrefab", "components": [ { "type": "ActionInventoryInstantiate", "item": { "item": { "asset": "items/hat.asset.json" } } } ] },
    { "id": 16, "name": "EquipHatOnGuard", "components": [ { "type": "ActionEquip", "character": { "target": 3, "gameObject": { "ref": 2 } },
        "item": { "item": { "asset": "items/hat.asset.json" } }, "type_": 1 } ] },
    { "id": 17, "name": "EquipHatSlot40", "components": [ { "type": "ActionEquip", "item": { "item": { "asset": "items/hat.asset.json" } }, "type_": 40 } ] },
    { "id": 18, "name": "EquipHatSlotMinus1", "components": [ { "type": "ActionEquip", "item": { "item": { "asset": "items/hat.asset.json" } }, "type_": -1 } ] },
    { "id": 19, "name": "EquipHat", "components": [ { "type": "ActionEquip", "item": { "item": { "asset": "items/hat.asset.json" } }, "type_": 1 } ] },
    { "id": 20, "name": "UnequipTypes", "components": [ { "type": "ActionUnequip", "types": 2 } ] },
    { "id": 21, "name": "UnequipItem", "components": [ { "type": "ActionUnequip", "unequip": 1, "character": { "target": 3, "gameObject": { "ref": 2 } },
        "item": { "item": { "asset": "items/hat.asset.json" } } } ] },
    { "id": 22, "name": "UnequipNoItem", "components": [ { "type": "ActionUnequip", "unequip": 1 } ] },
    { "id": 23, "name": "EquipOnBystander", "components": [ { "type": "ActionEquip", "character": { "target": 3, "gameObject": { "ref": 3 } },
        "item": { "item": { "asset": "items/hat.asset.json" } }, "type_": 1 } ] }
    )");
    InventoryManager* manager = Manager();
    engine::GameObject* player = engine::GameObject::Find("Player");
    engine::GameObject* guard = engine::GameObject::Find("Guard");
    engine::GameObject* host = engine::GameObject::Find("Bystander");
    // These are fatal checks because the host is dereferenced further down and the other two are
    // handed to the manager.
    ASSERT_TRUE(player && guard && host);

    // Buying 3 hats at 10 without a merchant needs 30: 29 buys nothing, 30 buys three.
    manager->SetCurrency(29);
    // The action counts as completed although nothing could be bought, so only the amount shows
    // the refusal.
    EXPECT_TRUE(Run("Buy3Hats", host));
    EXPECT_EQ(manager->GetInventoryAmountOfItem(1), 0);
    manager->SetCurrency(30);
    EXPECT_TRUE(Run("Buy3Hats", host));
    EXPECT_EQ(manager->GetInventoryAmountOfItem(1), 3);
    EXPECT_EQ(manager->GetCurrency(), 0);
    // The partial admission of the manager: with room for 2 more (stack of 5) only 2 are paid for.
    manager->SetCurrency(40);
    EXPECT_TRUE(Run("Buy3Hats", host));
    EXPECT_EQ(manager->GetInventoryAmountOfItem(1), 5);
    // Two hats at 10 leave 40 - 20 = 20; paying for all three requested would have left 10.
    EXPECT_EQ(manager->GetCurrency(), 20);
    EXPECT_TRUE(Run("Sell1Hat", host));  // the full price back, no merchant factor
    EXPECT_EQ(manager->GetInventoryAmountOfItem(1), 4);
    EXPECT_EQ(manager->GetCurrency(), 30);
    EXPECT_TRUE(Run("BuyNothing", host));
    EXPECT_EQ(manager->GetCurrency(), 30);

    // No recipe for the pair: nothing is used up.
    manager->AddItemToInventory(2, 1);
    EXPECT_TRUE(Run("Craft", host));
    EXPECT_EQ(manager->GetInventoryAmountOfItem(2), 1);

    // The prefab is placed at the invoker plus a world offset; the inventory is not changed.
    host->transform()->SetPosition(engine::Vector3(1, 0, 1));
    EXPECT_TRUE(Run("Drop", host));
    // The instance is found by the prefab's name with "(Clone)" added.
    engine::GameObject* dropped = engine::GameObject::Find("Dropped crate(Clone)");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->transform()->position(), engine::Vector3(1, 0, 3));
    EXPECT_EQ(manager->GetInventoryAmountOfItem(2), 1);
    EXPECT_TRUE(Run("DropNoPrefab", host));  // no prefab: nothing placed, no error
    // The log has not been cleared in this test so far, so this covers all the actions above,
    // including the refused purchase and the missing recipe.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // Equip: the slot goes through the range check; a character selector picks another character.
    EXPECT_TRUE(Run("EquipHatSlot40", host));
    EXPECT_TRUE(Run("EquipHatSlotMinus1", host));
    EXPECT_EQ(manager->HasEquiped(player, 1), 0);
    // The bystander is the invoker here, yet the hat must land on the guard named by the selector.
    EXPECT_TRUE(Run("EquipHatOnGuard", host));
    EXPECT_EQ(manager->GetEquip(guard, 1)->uuid, 1);
    EXPECT_TRUE(Run("EquipHat", host));
    EXPECT_EQ(manager->HasEquiped(player, 1), 1);
    // A character without equipment gets one added (with the warning), as the manager does.
    EXPECT_TRUE(Run("EquipOnBystander", host));
    EXPECT_NE(host->GetComponent<CharacterEquipment>(), nullptr);

    // Unequip by types (bit 1) on the player, by item on the guard.
    EXPECT_TRUE(Run("UnequipTypes", host));
    EXPECT_EQ(manager->HasEquiped(player, 1), 0);
    EXPECT_TRUE(Run("UnequipItem", host));
    EXPECT_EQ(manager->HasEquiped(guard, 1), 0);

    // No invoker, and no item: the fixed texts, nothing done.
    log.Clear();
    // The player exists, but without an invoker even the default selector finds no target. The hat
    // was taken off the player above, so a 0 afterwards shows that nothing was put on.
    EXPECT_TRUE(Run("EquipHat", nullptr));
    EXPECT_EQ(manager->HasEquiped(player, 1), 0);
    EXPECT_TRUE(Run("UnequipTypes", nullptr));
    // This one gets a valid invoker so that it passes the target check and reaches the message
    // about the item.
    EXPECT_TRUE(Run("UnequipNoItem", host));
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              (std::vector<std::string>{"No target found in Action: Equip", "No target found in Action: Unequip",
                                        "Item not defined in Action: Unequip"}));
}

TEST_F(InventoryScriptingTest, ConditionsAuthoredByFieldName) {
    // The mask 10 is 2 + 8, bits 1 and 3, so WearsSlots1And3 needs both slots filled.
    // ConditionHasEquipped goes by types unless "hasEquipped" is 1, which makes it look for one
    // item. GuardWearsHat has a selector for a given object but deliberately no object in it,
    // despite its name; BystanderWearsNothing does give one.
    Load(std::string(CHARACTERS) + R"(,
    { "id": 10, "name": "HasHat", "components": [ { "type": "ConditionItem", "item": { "item": { "asset": "items/hat.asset.json" } } } ] },
    { "id": 11, "name": "Has4Hats", "components": [ { "type": "ConditionItem", "item": { "item": { "asset": "items/hat.asset.json" } }, "minAmount": 4 } ] },
    { "id": 12, "name": "HasNothing", "components": [ { "type": "ConditionItem" } ] },
    { "id": 13, "name": "Has20", "components": [ { "type": "ConditionCurrency", "currencyAmount": 20 } ] },
    { "id": 14, "name": "Afford2Hats", "components": [ { "type": "ConditionAffordItem", "item": { "item": { "asset": "items/hat.asset.json" } }, "amount": 2 } ] },
    { "id": 15, "name": "AffordHat", "components": [ { "type": "ConditionAffordItem", "item": { "item": { "asset": "items/hat.asset.json" } } } ] },
    { "id": 16, "name": "AffordHuge", "components": [ { "type": "ConditionAffordItem", "item": { "item": { "asset": "items/boots.asset.json" } }, "amount": 1073741824 } ] },
    { "id": 17, "name": "RecipeHatBoots", "components": [ { "type": "ConditionRecipe", "item1": { "item": { "asset": "items/hat.asset.json" } }, "item2": { "item": { "asset": "items/boots.asset.json" } } } ] },
    { "id": 18, "name": "RecipeHalf", "components": [ { "type": "ConditionRecipe", "item1": { "item": { "asset": "items/hat.asset.json" } } } ] },
    { "id": 19, "name": "WearsSlots1And3", "components": [ { "type": "ConditionHasEquipped", "types": 10 } ] },
    { "id": 20, "name": "WearsAll", "components": [ { "type": "ConditionHasEquipped" } ] },
    { "id": 21, "name": "WearsHat", "components": [ { "type": "ConditionHasEquipped", "hasEquipped": 1, "item": { "item": { "asset": "items/hat.asset.json" } } } ] },
    { "id": 22, "name": "WearsNoItem", "components": [ { "type": "ConditionHasEquipped", "hasEquipped": 1 } ] },
    { "id": 24, "name": "BystanderWearsNothing", "components": [ { "type": "ConditionHasEquipped", "types": 0, "character": { "target": 3, "gameObject": { "ref": 3 } } } ] },
    { "id": 23, "name": "GuardWearsHat", "components": [ { "type": "ConditionHasEquipped", "hasEquipped": 1, "character": { "target": 3 },
        "item": { "item": { "asset": "items/hat.asset.json" } } } ] }
    )");
    Item* hat = Piece<ConditionItem>("HasHat")->item.item.Get();
    Item* boots = Piece<ConditionRecipe>("RecipeHatBoots")->item2.item.Get();
    // The recipe lists boots first and hat second, while the condition names hat and then boots,
    // so RecipeHatBoots also shows that the order of the pair does not matter.
    AddRecipe(boots, 1, hat, 1);
    InventoryManager* manager = FreshManager();
    engine::GameObject* player = engine::GameObject::Find("Player");
    engine::GameObject* host = engine::GameObject::Find("Bystander");
    // These amounts sit right on the limits: 20 is exactly what Has20 asks for and what two hats
    // cost, and 4 hats are exactly what Has4Hats asks for, with room for one more in a stack of 5.
    manager->SetCurrency(20);
    manager->AddItemToInventory(1, 4);

    struct Case {
        const char* piece;
        bool holds;
    };
    // AffordHat holds because 4 + 1 = 5 just fits and 10 of the 20 pays for it; the remark about 4
    // held + 2 explains why Afford2Hats does not. AffordHuge costs 4 x 1073741824 = 4294967296,
    // which is 2^32 and would wrap to 0 in 32 bits, making it look free.
    const std::vector<Case> before = {
        {"HasHat", true},         {"Has4Hats", true},    {"HasNothing", false},
        {"Has20", true},  // 4 held + 2 > maxStack 5, although 20 pays for 2
        {"Afford2Hats", false},   {"AffordHat", true},   {"AffordHuge", false},  // 4 x 2^30 is no small cost
        {"RecipeHatBoots", true}, {"RecipeHalf", false}, {"WearsSlots1And3", false},
        {"WearsAll", false},      {"WearsHat", false},   {"WearsNoItem", false},
        {"GuardWearsHat", false},
    };
    for (const Case& c : before) EXPECT_EQ(Check(c.piece, host), c.holds) << c.piece;

    // The arguments are the character, the item's uuid and the slot: first the hat into slot 1,
    // and further down the boots, uuid 2, into slot 3.
    manager->Equip(player, 1, 1);
    EXPECT_FALSE(Check("WearsSlots1And3", host));  // slot 3 still empty
    manager->AddItemToInventory(2, 1);
    manager->Equip(player, 2, 3);
    // Leaves 19, one below the limit of Has20, which held at exactly 20.
    manager->SubstractCurrency(1);
    EXPECT_TRUE(Check("WearsSlots1And3", host));
    EXPECT_TRUE(Check("WearsHat", host));
    EXPECT_FALSE(Check("Has20", host));
    // A character selector that resolves to nothing (no object given) is false.
    EXPECT_FALSE(Check("GuardWearsHat", host));
    // A character without equipment wears nothing, even for the empty mask, and gets no component.
    EXPECT_FALSE(Check("BystanderWearsNothing", host));
    // Asking must not change the character, in contrast to ActionEquip, which adds the component
    // when it is absent.
    EXPECT_EQ(host->GetComponent<CharacterEquipment>(), nullptr);
}

TEST_F(InventoryScriptingTest, IgnitersAuthoredByFieldName) {
    // Ids are ten apart, which leaves room for the three that each Watch takes. The expected lists
    // below name the igniters in the order in which they appear here, so keep the two in step.
    // IgniterEquipType without "itemTypes" accepts an item of any type, and 8 in
    // IgniterUnequipType is bit 3, the boots' slot.
    Load(std::string(CHARACTERS) + "," + Watch(10, "Currency", R"({ "type": "IgniterCurrency" })") + "," +
         Watch(20, "Equip", R"({ "type": "IgniterEquip" })") + "," +
         Watch(30, "EquipHat",
               R"({ "type": "IgniterEquipItem", "item": { "item": { "asset": "items/hat.asset.json" } } })") +
         "," + Watch(40, "EquipAnyType", R"({ "type": "IgniterEquipType" })") + "," +
         Watch(50, "Unequip", R"({ "type": "IgniterUnequip" })") + "," +
         Watch(60, "UnequipHat",
               R"({ "type": "IgniterUnequipItem", "item": { "item": { "asset": "items/hat.asset.json" } } })") +
         "," + Watch(70, "UnequipSlot3", R"({ "type": "IgniterUnequipType", "itemTypes": 8 })") + "," +
         Watch(80, "GuardEquip",
               R"({ "type": "IgniterEquip", "character": { "target": 3, "gameObject": { "ref": 2 } } })"));
    InventoryManager* manager = Manager();
    engine::GameObject* player = engine::GameObject::Find("Player");
    engine::GameObject* guard = engine::GameObject::Find("Guard");
    // One step runs and the log is emptied before the first event, so lines from start-up cannot
    // slip into the first expectation.
    Step();
    log.Clear();
    // Returns the lines logged since the last call and empties the log, so each expectation sees
    // only the events between two calls. Every igniter that fires adds two lines, its own name and
    // its target's name.
    auto fired = [&] {
        std::vector<std::string> lines = InfoLines();
        log.Clear();
        return lines;
    };
    using Lines = std::vector<std::string>;

    manager->AddCurrency(5);
    EXPECT_EQ(fired(), (Lines{"Currency", "Player"}));
    for (int uuid : {1, 2, 3, 4}) manager->AddItemToInventory(uuid, 1);
    // The result is dropped on purpose: this only clears whatever adding the items has logged.
    fired();
    manager->Equip(player, 1, 1);
    EXPECT_EQ(fired(), (Lines{"Equip", "Player", "EquipHat", "Player", "EquipAnyType", "Player"}));
    // The cog's mask is negative because bit 31 is the sign bit, so a filter that only took masks
    // above zero would miss it. The hat igniter stays quiet since the item is another one.
    manager->Equip(player, 3, 31);  // type 31 is a type like the others
    EXPECT_EQ(fired(), (Lines{"Equip", "Player", "EquipAnyType", "Player"}));
    // An item of no type at all cannot be put into a slot; announced anyway, only the type filter refuses it.
    manager->eventOnEquip.Invoke(player, 4);
    EXPECT_EQ(fired(), (Lines{"Equip", "Player"}));
    manager->Equip(guard, 1, 1);  // the hat on another character: the player's igniters stay quiet
    EXPECT_EQ(fired(), (Lines{"GuardEquip", "Guard"}));
    // Equipping and unequipping are read together, so the list holds the lines of both events.
    // Taking off the boots fires UnequipSlot3, as their mask 8 matches, but not UnequipHat.
    manager->Equip(player, 2, 3);
    manager->Unequip(player, 2);
    EXPECT_EQ(fired(),
              (Lines{"Equip", "Player", "EquipAnyType", "Player", "Unequip", "Player", "UnequipSlot3", "Player"}));
    // The hat's mask 2 shares no bit with the 8 of UnequipSlot3, so here the item filter fires and
    // the type filter does not.
    manager->Unequip(player, 1);
    EXPECT_EQ(fired(), (Lines{"Unequip", "Player", "UnequipHat", "Player"}));

    // Disabled equip igniters hear nothing; the currency igniter still listens while disabled.
    engine::GameObject::Find("Equip")->SetActive(false);
    manager->Equip(player, 1, 1);
    EXPECT_EQ(fired(), (Lines{"EquipHat", "Player", "EquipAnyType", "Player"}));

    // Without a player the currency igniter fires with its own object.
    engine::Object::DestroyImmediate(player);
    manager->SubstractCurrency(1);
    EXPECT_EQ(fired(), (Lines{"Currency", "Currency"}));
}

TEST_F(InventoryScriptingTest, CurrencyIgniterLetsGoOfTheManagerWhenDestroyed) {
    Load(std::string(CHARACTERS) + "," + Watch(10, "Currency", R"({ "type": "IgniterCurrency" })"));
    InventoryManager* manager = Manager();
    Step();
    // Counted after the step, when the igniter is already listening. The check below compares
    // against this number, so other listeners on the same event do not matter.
    const int listeners = manager->eventChangePlayerCurrency.ListenerCount();
    // As at a change of scene: the persistent manager stays, the igniter goes.
    engine::Object::Destroy(engine::GameObject::Find("Currency"));
    // The step lets the destruction go through before the object and the listener count are
    // checked.
    Step();
    EXPECT_EQ(engine::GameObject::Find("Currency"), nullptr);
    EXPECT_EQ(manager->eventChangePlayerCurrency.ListenerCount(), listeners - 1);
    log.Clear();
    // A listener left behind would be called here on an igniter that no longer exists; the silent
    // log shows that none is.
    manager->AddCurrency(3);
    EXPECT_TRUE(InfoLines().empty());
}

}  // namespace
