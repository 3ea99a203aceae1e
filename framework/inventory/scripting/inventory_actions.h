// Scripted steps on the player's inventory and on a character's equipment; each finishes at once.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/catalogue/target_position.h"
#include "framework/core/iaction.h"
#include "framework/inventory/item.h"

namespace Orvane::Inventory {

// Holds the settings of scripted steps that add, remove, trade, combine, equip or place items and
// change currency. Each class pairs its fields with an InstantExecute override and declares no
// state of a run, only what was configured. Reflect passes the base's fields and then the class's
// own to a visitor under fixed string keys; a new field must be added there or visitors will not
// see it. The using declarations keep the base's other InstantExecute overloads callable, since
// the override would otherwise hide them.
class ActionInventoryItem : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionInventoryItem, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    // With explicit numbers, reordering the names does not change the value behind an operation.
    enum class ITEM_ACTION { Add = 0, Substract = 1, Consume = 2 };

    ITEM_ACTION operation = ITEM_ACTION::Add;
    ItemHolder itemHolder;
    int amount = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        // The key is a separate string, so renaming the member leaves what the visitor sees
        // unchanged as long as the string stays.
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
    // Starts at 0, not at 1 as in the item step, so a step left unconfigured names no sum.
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
    // One slot number, not a bit set: ActionUnequip::types holds bits, so a value must not be
    // carried over from one field to the other.
    int type = 0;  // the slot

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("item", item);
        v("type", type);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionUnequip : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionUnequip, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    static constexpr const char* ERR_NO_TARGET = "No target found in Action: Unequip";
    static constexpr const char* ERR_NO_ITEM = "Item not defined in Action: Unequip";

    enum class Operation { Type = 0, Item = 1 };

    Orvane::Core::TargetGameObject character{Orvane::Core::TargetGameObject::Target::Player};
    // Both `types` and `item` are reflected whichever way is chosen, so switching this does not
    // drop the other setting.
    Operation unequip = Operation::Type;
    // Bits combine by OR, e.g. 1 and 4 give 5; the default 0 has no bit set and so names no type.
    int types = 0;  // type bits
    ItemHolder item;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("unequip", unequip);
        v("types", types);
        v("item", item);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// Buys or sells without a merchant, at the full price.
class ActionInventoryShop : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionInventoryShop, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    enum class ACTION { Buy = 0, Sell = 1 };

    ACTION action = ACTION::Buy;
    ItemHolder item;
    int amount = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("action", action);
        v("item", item);
        v("amount", amount);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionInventoryRecipe : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionInventoryRecipe, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    ItemHolder item1;
    ItemHolder item2;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("item1", item1);
        v("item2", item2);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// Places a copy of the item's world object; the inventory is not changed.
class ActionInventoryInstantiate : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionInventoryInstantiate, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    ItemHolder item;
    Orvane::Core::TargetPosition target{Orvane::Core::TargetPosition::Target::Position};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("item", item);
        v("target", target);
    }

    // The parameter is called `invoker` here because a parameter named `target` would hide the
    // `target` field inside the body.
    bool InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Inventory
