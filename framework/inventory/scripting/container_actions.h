// Scripted steps on containers (add, remove, retrieve into the player inventory, dump the
// player inventory into it) and the test on a container's contents; each finishes at once.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/core/icondition.h"
#include "framework/inventory/container.h"
#include "framework/inventory/item.h"
#include "framework/variables/properties.h"

namespace Orvane::Inventory {

class IActionContainer : public Orvane::Core::IAction {
    ENGINE_OBJECT(IActionContainer, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    Orvane::Core::TargetGameObject container{Orvane::Core::TargetGameObject::Target::Invoker};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("container", container);
    }

    // The Container of the resolved object, or none.
    Container* GetContainer(engine::GameObject* target) const;

protected:
    IActionContainer() = default;
};

// Base of the two steps that add or remove an amount of one item.
class IActionContainerItem : public IActionContainer {
    ENGINE_OBJECT(IActionContainerItem, IActionContainer)
public:
    ItemHolder item;
    Orvane::Variables::NumberProperty amount{1.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("item", item);
        v("amount", amount);
    }

protected:
    IActionContainerItem() = default;
};

class ActionContainerAdd : public IActionContainerItem {
    ENGINE_OBJECT(ActionContainerAdd, IActionContainerItem)
public:
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionContainerRemove : public IActionContainerItem {
    ENGINE_OBJECT(ActionContainerRemove, IActionContainerItem)
public:
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// Every unit the player inventory admits moves out of the container; the rest stays.
class ActionContainerRetrieve : public IActionContainer {
    ENGINE_OBJECT(ActionContainerRetrieve, IActionContainer)
public:
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// Every unit the player holds moves into the container (equipped items come off).
class ActionContainerDump : public IActionContainer {
    ENGINE_OBJECT(ActionContainerDump, IActionContainer)
public:
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ConditionContainer : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionContainer, Orvane::Core::ICondition)
public:
    using ICondition::Check;

    Orvane::Core::TargetGameObject container{Orvane::Core::TargetGameObject::Target::Invoker};
    ItemHolder item;
    Orvane::Variables::NumberProperty amount{1.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("container", container);
        v("item", item);
        v("amount", amount);
    }
    bool Check(engine::GameObject* target) override;
};

}  // namespace Orvane::Inventory
