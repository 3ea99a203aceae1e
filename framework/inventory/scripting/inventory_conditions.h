// Tests on the player's items, currency and recipes and on a character's equipment.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/icondition.h"
#include "framework/inventory/item.h"

namespace Orvane::Inventory {

// Declares conditions as reflected settings plus a Check override that compares them with the
// current inventory. Reflect visits the base's fields before the class's own, and each key string
// is what a visitor knows a field by. The using declarations keep the base's other Check overloads
// visible beside the override. None of these classes declares a stored outcome, so repeated checks
// follow changes in the inventory.
class ConditionItem : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionItem, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    ItemHolder item;
    // Inclusive lower bound: 3 passes with 3 held and fails with 2.
    int minAmount = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("item", item);
        v("minAmount", minAmount);
    }
    bool Check(engine::GameObject* target) override;
};

class ConditionCurrency : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionCurrency, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    int currencyAmount = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("currencyAmount", currencyAmount);
    }
    bool Check(engine::GameObject* target) override;
};

// Enough money at the base price, and room in the stack.
class ConditionAffordItem : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionAffordItem, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    ItemHolder item;
    int amount = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("item", item);
        v("amount", amount);
    }
    bool Check(engine::GameObject* target) override;
};

class ConditionRecipe : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionRecipe, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    ItemHolder item1;
    // Both items are required; with either one empty the check is false.
    ItemHolder item2;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("item1", item1);
        v("item2", item2);
    }
    bool Check(engine::GameObject* target) override;
};

class ConditionHasEquipped : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionHasEquipped, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    enum class Operation { Type = 0, Item = 1 };

    Orvane::Core::TargetGameObject character{Orvane::Core::TargetGameObject::Target::Player};
    // Decides which setting below is read: Type uses only `types`, Item uses only `item`.
    Operation hasEquipped = Operation::Type;
    ItemHolder item;
    // As a mask, -1 has all bits set, so ANDing it with any type bits leaves them unchanged.
    int types = -1;  // type bits; -1: every slot

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("hasEquipped", hasEquipped);
        v("item", item);
        v("types", types);
    }
    bool Check(engine::GameObject* target) override;
};

}  // namespace Orvane::Inventory
