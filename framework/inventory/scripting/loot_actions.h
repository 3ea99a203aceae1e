// Rolling a loot table into the player inventory or a container, and the igniter that stores
// every drop of any table in variables and fires its trigger.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/core/igniter.h"
#include "framework/inventory/loot_table.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Inventory {

// Declares the settings for giving out a loot drop and for reacting to one. The action picks its
// receiver by `target`, and the igniter names the two variables that take the drop's item name and
// amount. Both classes expose their settings through Reflect after the base's.
class ActionLootTable : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionLootTable, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Target { PlayerInventory = 0, Container = 1 };

    engine::Ref<LootTable> lootTable;
    Target target = Target::PlayerInventory;
    // Read only when `target` is Container, and resolved from the invoker at execution.
    Orvane::Core::TargetGameObject container{Orvane::Core::TargetGameObject::Target::Invoker};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("lootTable", lootTable);
        v("target", target);
        v("container", container);
    }
    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

class IgniterLootTable : public Orvane::Core::Igniter {
    ENGINE_OBJECT(IgniterLootTable, Orvane::Core::Igniter)
public:
    Orvane::Variables::VariableProperty storeItemName;
    // Receives the amount as a float, the form in which the igniter wraps it.
    Orvane::Variables::VariableProperty storeItemAmount;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("storeItemName", storeItemName);
        v("storeItemAmount", storeItemAmount);
    }

    void Start() override;
    void OnDestroy() override;
    void OnUseLootTable(const LootTable::LootResult& result);
};

}  // namespace Orvane::Inventory
