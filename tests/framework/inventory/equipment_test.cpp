// Equipment slots through the manager's facade: types and slot ranges, displacement, items that
// fill all their types, the player's unit rule, the equip conditions and the added components.
#include <climits>

#include "engine/core/transform.h"
#include "tests/framework/inventory/inventory_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;

// Puts wearable items on game objects through the inventory manager and compares the whole slot
// table afterwards. A test declares its items first, because the manager builds its tables from
// the catalogue when it is created, then makes the characters and calls Manager(). Slot changes
// and recorded events are visible as soon as a call returns, while the equip and unequip action
// lists write to the log in a later Step(). Tests that look at one operation therefore step and
// clear the log after their setup.
class EquipmentTest : public InventoryTest {
protected:
    // The spec sets price 0, stack 99 and weight 0, so only the type mask, the fill flag and the
    // action lists decide a result.
    Item* Wearable(int uuid, int types, bool fillAll = false) {
        Item* item = AddItem({uuid, 0, 99, 0, types});
        item->equipable = true;
        item->fillAllTypes = fillAll;
        item->actionsOnEquip = LoggingList("equip");
        item->actionsOnUnequip = LoggingList("unequip");
        return item;
    }
    // Reads through GetEquip, so an emptied slot counts as 0 even where the stored entry still has
    // a uuid. The object must already have an equipment component, since the pointer is used
    // unchecked.
    std::vector<int> Slots(engine::GameObject* who) {
        std::vector<int> slots;
        for (int i = 0; i < ItemType::MAX; ++i) slots.push_back(who->GetComponent<CharacterEquipment>()->GetEquip(i));
        return slots;
    }
    // Slots that are not named are expected to be 0, so a comparison also shows that nothing else
    // was touched: {{2, 7}, {5, 7}} gives 7 at indexes 2 and 5 and 0 elsewhere.
    static std::vector<int> Filled(std::initializer_list<std::pair<int, int>> slots) {
        std::vector<int> out(ItemType::MAX, 0);
        for (auto [slot, uuid] : slots) out[static_cast<size_t>(slot)] = uuid;
        return out;
    }
};

TEST_F(EquipmentTest, AnItemThatFillsAllItsTypesTakesEachSlot) {
    Wearable(7, TypeBit(2) | TypeBit(5), true);
    engine::GameObject* hero = MakeCharacter("Hero");
    hero->transform()->SetPosition({3, 0, 4});
    InventoryManager* manager = Manager();
    // Slot 5 is requested, yet slot 2 is filled as well because of the fill flag.
    ASSERT_TRUE(manager->Equip(hero, 7, 5));
    EXPECT_EQ(Slots(hero), Filled({{2, 7}, {5, 7}}));
    // The count is of slots, not units: one item worn in two slots gives 2.
    EXPECT_EQ(manager->HasEquiped(hero, 7), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"equip Hero 7", "inventory"}));
    Step();
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"equip", "Hero"}));  // once, on the character

    log.Clear();
    events.clear();
    // Unequipping by mask empties just the slots of the mask, even for an item that was put on in
    // several at once; slot 5 keeps it.
    EXPECT_TRUE(manager->UnequipTypes(hero, TypeBit(2)));
    EXPECT_EQ(Slots(hero), Filled({{5, 7}}));
    EXPECT_EQ(events, (std::vector<std::string>{"unequip Hero 7", "inventory"}));
    EXPECT_FALSE(manager->UnequipTypes(hero, TypeBit(2)));  // nothing left there

    events.clear();
    EXPECT_TRUE(manager->Unequip(hero, 7));
    EXPECT_FALSE(manager->Unequip(hero, 7));
    // One pair of events for two calls: the second Unequip found nothing and raised none.
    EXPECT_EQ(events, (std::vector<std::string>{"unequip Hero 7", "inventory"}));
    Step();
    // No step ran between UnequipTypes and Unequip, so the lines of both runs arrive together
    // here.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"unequip", "Hero", "unequip", "Hero"}));
    // An emptied slot answers 0 although it keeps the old uuid.
    auto* equipment = hero->GetComponent<CharacterEquipment>();
    EXPECT_EQ(equipment->equipment.items[5].itemID, 7);
    EXPECT_EQ(equipment->GetEquip(5), 0);
    // The manager's lookup answers with an item pointer, so the empty slot that reads 0 in the
    // component is null here.
    EXPECT_EQ(manager->GetEquip(hero, 5), nullptr);
}

TEST_F(EquipmentTest, EquippingDisplacesWhatTheSlotHeldFromEverySlot) {
    Wearable(1, TypeBit(1) | TypeBit(3), true);
    Wearable(2, TypeBit(1));
    engine::GameObject* hero = MakeCharacter("Hero");
    InventoryManager* manager = Manager();
    ASSERT_TRUE(manager->Equip(hero, 1, 1));
    // Lets the first equip's actions run now, so that their lines are cleared and don't show up in
    // the check below.
    Step();
    log.Clear();
    events.clear();
    ASSERT_TRUE(manager->Equip(hero, 2, 1));
    // Item 2 wanted slot 1 alone, but item 1 is also gone from slot 3.
    EXPECT_EQ(Slots(hero), Filled({{1, 2}}));
    // The displaced item leaves without the manager's unequip event; its actions run per slot.
    EXPECT_EQ(events, (std::vector<std::string>{"equip Hero 2", "inventory"}));
    Step();
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"unequip", "Hero", "unequip", "Hero", "equip", "Hero"}));
    EXPECT_EQ(manager->GetEquip(hero, 1), manager->GetItem(2));
}

TEST_F(EquipmentTest, WhatMayBeEquippedWhere) {
    Wearable(31, INT_MIN);  // type 31 only
    Wearable(4, TypeBit(4));
    // Its mask contains type 0 and the case asks for slot 0, so the refusal can come only from the
    // equipable flag, which is not set here.
    Item* plain = AddItem({9, 0, 99, 0, TypeBit(0)});
    Item* guarded = Wearable(6, TypeBit(6));
    guarded->conditionsEquip = ConditionList();
    engine::GameObject* hero = MakeCharacter("Hero");
    InventoryManager* manager = Manager();
    struct Case {
        const char* name;
        int uuid, slot;
        bool condition;
        bool result;
    };
    // Slot 36 is the telling row for item 4: 36 mod 32 is 4, so a test of the wrapped bit without
    // a range check would accept it.
    const Case cases[] = {
        {"type 31 into slot 31", 31, 31, true, true},      {"slot -1", 4, -1, true, false},
        {"slot 32 (would wrap to 0)", 4, 32, true, false}, {"slot 36 (would wrap to 4)", 4, 36, true, false},
        {"a slot of another type", 4, 3, true, false},     {"not equipable", plain->uuid, 0, true, false},
        {"conditions fail", 6, 6, false, false},           {"conditions hold", 6, 6, true, true},
    };
    for (const Case& c : cases) {
        // Item 6 alone has conditions, so the switch matters just for its two rows; it is set
        // before each call because the value persists in the template.
        ConditionHolds() = c.condition;
        EXPECT_EQ(manager->Equip(hero, c.uuid, c.slot), c.result) << c.name;
    }
    // The rows share one hero, so this single comparison also shows that the refused calls left no
    // trace.
    EXPECT_EQ(Slots(hero), Filled({{31, 31}, {6, 6}}));
    EXPECT_EQ(manager->GetEquip(hero, 32), nullptr);
    EXPECT_EQ(manager->GetEquip(hero, -1), nullptr);
    EXPECT_EQ(manager->GetEquip(hero, 31), manager->GetItem(31));
}

TEST_F(EquipmentTest, HasEquipTypesNeedsEverySlotOfTheMask) {
    Wearable(1, TypeBit(1) | TypeBit(3), true);
    Wearable(2, -1, true);
    engine::GameObject* hero = MakeCharacter("Hero");
    InventoryManager* manager = Manager();
    // An empty mask names no slot, so it holds even for a character who wears nothing.
    EXPECT_TRUE(manager->HasEquipedTypes(hero, 0));
    EXPECT_FALSE(manager->HasEquipedTypes(hero, TypeBit(1)));
    ASSERT_TRUE(manager->Equip(hero, 1, 1));
    EXPECT_TRUE(manager->HasEquipedTypes(hero, TypeBit(1) | TypeBit(3)));
    EXPECT_FALSE(manager->HasEquipedTypes(hero, TypeBit(1) | TypeBit(4)));
    EXPECT_FALSE(manager->HasEquipedTypes(hero, -1));
    // Item 2 takes slots 1 and 3 over from item 1 on the way.
    ASSERT_TRUE(manager->Equip(hero, 2, 0));  // all 32 slots
    EXPECT_TRUE(manager->HasEquipedTypes(hero, -1));
    EXPECT_EQ(manager->HasEquiped(hero, 2), 32);
    const std::vector<int> all(32, 2);
    // The component returns one uuid per emptied slot, repeats included, hence 32 entries of 2.
    EXPECT_EQ(hero->GetComponent<CharacterEquipment>()->UnequipTypes(-1), all);
    EXPECT_FALSE(manager->HasEquipedTypes(nullptr, 0));  // no target, no equipment
}

TEST_F(EquipmentTest, ThePlayerWearsNoMoreSlotsThanUnitsHeld) {
    // Without the fill flag each Equip takes one slot, so the two types can be worn one at a time.
    Wearable(3, TypeBit(0) | TypeBit(1));
    engine::GameObject* player = MakePlayer();
    InventoryManager* manager = Manager();
    EXPECT_FALSE(manager->Equip(player, 3, 0));  // none held
    manager->AddItemToInventory(3, 1);
    EXPECT_TRUE(manager->Equip(player, 3, 0));
    EXPECT_FALSE(manager->Equip(player, 3, 1));  // one unit, already worn once
    manager->AddItemToInventory(3, 1);
    EXPECT_TRUE(manager->Equip(player, 3, 1));
    // Two units cover two slots; the second unit is what let slot 1 succeed.
    EXPECT_EQ(manager->HasEquiped(player, 3), 2);
    EXPECT_EQ(player->GetComponent<PlayerEquipment>()->GetUniqueName(), "equip:player");
}

TEST_F(EquipmentTest, MissingEquipmentIsAddedWithAWarning) {
    Wearable(3, TypeBit(0));
    engine::GameObject* player = MakePlayer(false);
    engine::GameObject* guard = engine::GameObject::Create("Guard");
    InventoryManager* manager = Manager();
    // One unit is enough for both calls below: the player needs it, while the guard is not held to
    // the unit rule.
    manager->AddItemToInventory(3, 1);
    // A null target gets no component and no warning, as the exact list of two warnings below
    // confirms.
    EXPECT_EQ(manager->RequireEquipment(nullptr), nullptr);
    EXPECT_TRUE(manager->Equip(player, 3, 0));
    EXPECT_TRUE(manager->Equip(guard, 3, 0));
    EXPECT_NE(player->GetComponent<PlayerEquipment>(), nullptr);
    EXPECT_EQ(guard->GetComponent<PlayerEquipment>(), nullptr);
    EXPECT_NE(guard->GetComponent<CharacterEquipment>(), nullptr);
    EXPECT_EQ(
        log.Messages(engine::LogType::Warning),
        (std::vector<std::string>{
            "Adding <b>PlayerEquipment</b> component because none was found. Consider adding one in the Editor",
            "Adding <b>CharacterEquipment</b> component because none was found. Consider adding one in the Editor"}));
    std::vector<int> contexts;  // both warnings name the target
    for (const engine::LogEntry& entry : log.Entries())
        if (entry.type == engine::LogType::Warning) contexts.push_back(entry.contextId);
    EXPECT_EQ(contexts, (std::vector<int>{player->GetInstanceID(), guard->GetInstanceID()}));
    // A lookup answers without adding anything.
    engine::GameObject* bystander = engine::GameObject::Create("Bystander");
    EXPECT_EQ(manager->HasEquiped(bystander, 3), 0);
    EXPECT_FALSE(manager->Unequip(bystander, 3));
    EXPECT_EQ(bystander->GetComponent<CharacterEquipment>(), nullptr);
}

TEST_F(EquipmentTest, ResettingRunsEveryUnequipAndEmptiesTheTable) {
    Wearable(1, TypeBit(1) | TypeBit(3), true);
    engine::GameObject* hero = MakeCharacter("Hero");
    InventoryManager* manager = Manager();
    ASSERT_TRUE(manager->Equip(hero, 1, 1));
    Step();
    log.Clear();
    hero->GetComponent<CharacterEquipment>()->ResetData();
    EXPECT_EQ(Slots(hero), Filled({}));
    // Unlike Unequip, which leaves the uuid in the entry, a reset clears the stored value too.
    EXPECT_EQ(hero->GetComponent<CharacterEquipment>()->equipment.items[1].itemID, 0);
    Step();
    // The item filled two slots, so its unequip list runs twice.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"unequip", "Hero", "unequip", "Hero"}));
}

}  // namespace
