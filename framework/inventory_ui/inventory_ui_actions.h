// Scripted steps and tests on the inventory window, and the igniter of a drop target that an
// item view can be dropped on.
#pragma once

#include "framework/core/iaction.h"
#include "framework/core/icondition.h"
#include "framework/core/igniter.h"
#include "framework/core/trigger.h"
#include "framework/inventory/item.h"

namespace Orvane::Inventory {

// Holds the settings of the inventory window's scripted steps, its test and its drop igniter. The
// settings are reflected fields that are read when the step, test or drop happens, so a change
// takes effect on the next run. The classes keep no other state.
class ItemsListUI;

class ConditionInventoryUI : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionInventoryUI, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    // IsClosed turns the answer round: Check is then true when IsInventoryOpen is false.
    enum class State { IsOpen = 0, IsClosed = 1 };

    State inventory = State::IsOpen;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("inventory", inventory);
    }
    bool Check(engine::GameObject* target) override;
};

class ActionInventoryMenu : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionInventoryMenu, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    // There is one menu so far; InstantExecute leaves the window alone for any other value.
    enum class MENU_TYPE { Inventory = 0 };
    enum class ACTION_TYPE { Open = 0, Close = 1 };

    MENU_TYPE menuType = MENU_TYPE::Inventory;
    ACTION_TYPE actionType = ACTION_TYPE::Open;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("menuType", menuType);
        v("actionType", actionType);
    }
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionItemsListType : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionItemsListType, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    // May stay unset, in which case the step does nothing.
    engine::Ref<ItemsListUI> itemsListUI;
    // Handed to SetItemTypes as it is; -1 is also the starting value of the list's own itemTypes.
    int itemTypes = -1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("itemsListUI", itemsListUI);
        v("itemTypes", itemTypes);
    }
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// Fires its trigger when a view of its item is dropped on its object.
class IgniterDropItem : public Orvane::Core::Igniter {
    ENGINE_OBJECT(IgniterDropItem, Orvane::Core::Igniter)
public:
    // Compared by uuid with whatever is dropped; while it is empty no drop fires the trigger.
    ItemHolder item;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("item", item);
    }
    // A null item is accepted and ignored.
    void OnDrop(Item* dropped);
};

}  // namespace Orvane::Inventory
