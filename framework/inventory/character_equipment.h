// The 32 equipment slots of a character, one per item type: equipping writes an item into one
// slot (or every slot of its types), displacing what was there, and runs the item's actions.
// Saved per character under "equip:{gid}" and restored one frame after loading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "framework/core/global_id.h"
#include "framework/inventory/item_type.h"
#include "framework/saves/igame_save.h"
#include "framework/saves/save_record.h"

namespace Orvane::Inventory {

class Item;

class CharacterEquipment : public Orvane::Core::GlobalID, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(CharacterEquipment, Orvane::Core::GlobalID)
public:
    static constexpr const char* UNIQUE_NAME_FMT = "equip:{0}";

    // One slot; it holds an item only while isEquipped (itemID may keep an old uuid).
    struct Item {
        bool isEquipped = false;
        int itemID = 0;

        Item() = default;
        explicit Item(int id) : isEquipped(true), itemID(id) {}

        template <class V> void Reflect(V& v) {
            v("isEquipped", isEquipped);
            v("itemID", itemID);
        }
    };

    // The slot table and the save record: index = item type.
    struct Equipment : Orvane::Core::Serializable<Equipment> {
        std::vector<Item> items = std::vector<Item>(ItemType::MAX);

        template <class V> void Reflect(V& v) { v("items", items); }
    };

    Equipment equipment;
    bool saveEquipment = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("saveEquipment", saveEquipment);
    }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Whether the character may wear one more slot of the item (always, for a character).
    virtual bool CanEquip(int itemID);
    int HasEquip(int itemID) const;
    // Every slot named by the mask holds an item (an empty mask: true).
    bool HasEquipTypes(int itemTypes) const;
    // The uuid in the slot, or 0 (also for a slot outside 0..31).
    int GetEquip(int itemType) const;
    bool EquipItem(int itemID, int itemType);
    bool UnequipItem(int itemID);
    std::vector<int> UnequipTypes(int itemTypes);

    // ---- IGameSave ---------------------------------------------------------------------------
    std::string GetUniqueName() override;
    virtual std::string GetUniqueID() { return gid; }
    const Orvane::Core::SaveRecordType& GetSaveDataType() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    void ResetData() override;
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;

protected:
    bool Holds(int slot) const { return equipment.items[static_cast<size_t>(slot)].isEquipped; }

private:
    engine::Routine OnLoadNextFrame(std::shared_ptr<Equipment> saved);
    void StartRestore();
    void CancelRestore();
    bool IsPlaying() const;

    bool registered_ = false;
    // A loaded table waiting for its frame: a reset or a later load replaces it, and an
    // inactive character takes it when it is enabled again.
    std::shared_ptr<Equipment> pendingLoad_;
    engine::Coroutine restore_;
};

// The player's equipment: wears an item in no more slots than units of it are held.
class PlayerEquipment : public CharacterEquipment {
    ENGINE_OBJECT(PlayerEquipment, CharacterEquipment)
public:
    bool CanEquip(int itemID) override;
    std::string GetUniqueID() override { return "player"; }
};

}  // namespace Orvane::Inventory
