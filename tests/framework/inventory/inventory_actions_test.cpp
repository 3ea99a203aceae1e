// The item, currency and equip actions, with their "no target" and "no item" paths.
#include "framework/inventory/scripting/inventory_actions.h"
#include "framework/core/iactions_list.h"
#include "tests/framework/inventory/inventory_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;

TEST_F(InventoryTest, ActionsChangeTheInventoryAndEquipTheirCharacter) {
    Item* hat = AddItem({3, 0, 99, 0, TypeBit(0)});
    hat->equipable = true;
    engine::GameObject* player = MakePlayer();
    engine::GameObject* host = engine::GameObject::Create("Host");
    InventoryManager* manager = Manager();

    auto* add = host->AddComponent<ActionInventoryItem>();
    add->itemHolder.item = hat;
    add->amount = 2;
    auto* empty = host->AddComponent<ActionInventoryItem>();  // no item: nothing happens
    auto* pay = host->AddComponent<ActionInventoryCurrency>();
    pay->amount = 15;
    auto* equip = host->AddComponent<ActionEquip>();
    equip->item.item = hat;
    const Orvane::Core::ActionArray none;
    EXPECT_TRUE(add->InstantExecute(host, none, 0));
    EXPECT_TRUE(empty->InstantExecute(host, none, 0));
    EXPECT_TRUE(pay->InstantExecute(host, none, 0));
    pay->operation = ActionInventoryCurrency::CURRENCY_OPERATION::Substract;
    pay->amount = 40;
    EXPECT_TRUE(pay->InstantExecute(host, none, 0));
    EXPECT_EQ(manager->GetInventoryAmountOfItem(3), 2);
    EXPECT_EQ(manager->GetCurrency(), 0);  // clamped at 0

    // Without an invoker the equip action logs and does nothing, although it would find the player.
    EXPECT_TRUE(equip->InstantExecute(nullptr, none, 0));
    EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{"No target found in Action: Equip"});
    EXPECT_EQ(manager->HasEquiped(player, 3), 0);
    equip->type = 32;  // outside the slots
    EXPECT_TRUE(equip->InstantExecute(host, none, 0));
    EXPECT_EQ(manager->HasEquiped(player, 3), 0);
    equip->type = 0;
    EXPECT_TRUE(equip->InstantExecute(host, none, 0));
    EXPECT_EQ(manager->HasEquiped(player, 3), 1);

    add->operation = ActionInventoryItem::ITEM_ACTION::Substract;
    add->amount = 1;
    EXPECT_TRUE(add->InstantExecute(host, none, 0));
    EXPECT_EQ(manager->GetInventoryAmountOfItem(3), 1);
    EXPECT_EQ(manager->HasEquiped(player, 3), 1);  // one unit still covers the worn slot
}

}  // namespace
