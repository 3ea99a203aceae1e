// Igniters that fire their trigger when the player's currency changes, and when a character
// is equipped or unequipped (any item, one item, or items of some types).
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/igniter.h"
#include "framework/inventory/item.h"

namespace Orvane::Inventory {

// Listens from before its first frame until it is destroyed, so that a persistent manager never
// calls an igniter of an unloaded scene.
class IgniterCurrency : public Orvane::Core::Igniter {
    ENGINE_OBJECT(IgniterCurrency, Orvane::Core::Igniter)
public:
    void Start() override;
    void OnDestroy() override;
    void OnChangeCurrency();

private:
    bool listening_ = false;
};

// The base of the six equip igniters: listens while enabled to the equip or the unequip event,
// and fires for the character that `character` resolves to from the igniter's own object.
class IIgniterEquipment : public Orvane::Core::Igniter {
    ENGINE_OBJECT(IIgniterEquipment, Orvane::Core::Igniter)
public:
    Orvane::Core::TargetGameObject character{Orvane::Core::TargetGameObject::Target::Player};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnEquipment(engine::GameObject* target, int itemID);

protected:
    IIgniterEquipment() = default;
    // Which of the manager's two events is followed.
    virtual bool OnUnequipEvent() const = 0;
    // Whether the item (looked up by the caller, may be none) passes this igniter's filter.
    virtual bool Accepts(int itemID) const = 0;

private:
    bool listening_ = false;
};

class IgniterEquip : public IIgniterEquipment {
    ENGINE_OBJECT(IgniterEquip, IIgniterEquipment)
protected:
    bool OnUnequipEvent() const override { return false; }
    bool Accepts(int) const override { return true; }
};

class IgniterUnequip : public IIgniterEquipment {
    ENGINE_OBJECT(IgniterUnequip, IIgniterEquipment)
protected:
    bool OnUnequipEvent() const override { return true; }
    bool Accepts(int) const override { return true; }
};

class IgniterEquipItem : public IIgniterEquipment {
    ENGINE_OBJECT(IgniterEquipItem, IIgniterEquipment)
public:
    ItemHolder item;
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("item", item);
    }

protected:
    bool OnUnequipEvent() const override { return false; }
    bool Accepts(int itemID) const override;
};

class IgniterUnequipItem : public IgniterEquipItem {
    ENGINE_OBJECT(IgniterUnequipItem, IgniterEquipItem)
protected:
    bool OnUnequipEvent() const override { return true; }
};

class IgniterEquipType : public IIgniterEquipment {
    ENGINE_OBJECT(IgniterEquipType, IIgniterEquipment)
public:
    int itemTypes = -1;  // type bits
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("itemTypes", itemTypes);
    }

protected:
    bool OnUnequipEvent() const override { return false; }
    bool Accepts(int itemID) const override;
};

class IgniterUnequipType : public IgniterEquipType {
    ENGINE_OBJECT(IgniterUnequipType, IgniterEquipType)
protected:
    bool OnUnequipEvent() const override { return true; }
};

}  // namespace Orvane::Inventory
