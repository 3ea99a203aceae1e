// Scripted steps on the player's inventory and on a character's equipment; each finishes at once.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/inventory/item.h"

namespace Orvane::Inventory {

class ActionInventoryItem : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionInventoryItem, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    enum class ITEM_ACTION { Add = 0, Substract = 1, Consume = 2 };

    ITEM_ACTION operation = ITEM_ACTION::Add;
    ItemHolder itemHolder;
    int amount = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("operation", operation);
        v("itemHolder", itemHolder);
        v("amount", amount);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionInventoryCurrency : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionInventoryCurrency, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    enum class CURRENCY_OPERATION { Add = 0, Substract = 1 };

    CURRENCY_OPERATION operation = CURRENCY_OPERATION::Add;
    int amount = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("operation", operation);
        v("amount", amount);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionEquip : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionEquip, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    static constexpr const char* ERR_NO_TARGET = "No target found in Action: Equip";

    Orvane::Core::TargetGameObject character{Orvane::Core::TargetGameObject::Target::Player};
    ItemHolder item;
    int type = 0;  // the slot

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("item", item);
        v("type", type);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Inventory
