// The single owner of the player's possessions: units held per item kind, currency, weight,
// the item and recipe tables, buying and selling, and the facade through which any character
// is equipped. Saved under "inventory".
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "framework/core/singleton.h"
#include "framework/inventory/database_inventory.h"
#include "framework/inventory/held_items.h"
#include "framework/inventory/item.h"
#include "framework/inventory/merchant.h"
#include "framework/inventory/recipe.h"
#include "framework/saves/igame_save.h"
#include "framework/saves/save_record.h"

namespace Orvane::Inventory {

class CharacterEquipment;

class InventoryManager : public Orvane::Core::Singleton<InventoryManager>, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(InventoryManager, Orvane::Core::Singleton<InventoryManager>)
public:
    static constexpr const char* WARN_PLYR = "Adding <b>PlayerEquipment</b> component because none was found.";
    static constexpr const char* WARN_CHAR = "Adding <b>CharacterEquipment</b> component because none was found.";
    static constexpr const char* WARN_SOLT = "Consider adding one in the Editor";
    static constexpr const char* ERR_NO_UUID = "Could not find item UUID in item catalogue";
    static constexpr const char* UNIQUE_NAME = "inventory";

    using InventoryEvent = engine::Event<>;
    using EquipmentEvent = engine::Event<engine::GameObject*, int>;

    struct PlayerInventory {
        HeldItems items;  // an entry exists only while at least one unit is held
        int currencyAmount = 0;
        bool weightDirty = true;
        float weightCached = 0;
    };

    struct InventorySaveData : Orvane::Core::Serializable<InventorySaveData> {
        std::vector<int> playerItemsUUIDS;
        std::vector<int> playerItemsStack;  // same index as playerItemsUUIDS
        int playerCurrencyAmount = 0;

        template <class V> void Reflect(V& v) {
            v("playerItemsUUIDS", playerItemsUUIDS);
            v("playerItemsStack", playerItemsStack);
            v("playerCurrencyAmount", playerCurrencyAmount);
        }
    };

    // Kept from the first creation; a weak reference, since the asset cache may drop the asset.
    static inline engine::Ref<DatabaseInventory> INVENTORY;

    PlayerInventory playerInventory;
    std::unordered_map<int, engine::Ref<Item>> itemsCatalogue;
    std::unordered_map<Recipe::Key, engine::Ref<Recipe>, Recipe::Key::Hash> recipes;

    InventoryEvent eventChangePlayerInventory;
    InventoryEvent eventChangePlayerCurrency;
    EquipmentEvent eventOnEquip;
    EquipmentEvent eventOnUnequip;

    // A manager placed in a scene gets no OnCreate: it builds its tables when it wakes.
    void Awake() override;
    void OnCreate() override;
    void OnChangeProfile(int prevProfile, int nextProfile);

    // ---- items ---------------------------------------------------------------------------
    // Units admitted (stack and weight limits); fires eventChangePlayerInventory.
    int AddItemToInventory(int uuid, int amount);
    // Units removed; takes the item off the player's slots that its remaining units no longer cover.
    int SubstractItemFromInventory(int uuid, int amount);
    bool ConsumeItem(int uuid);
    int GetInventoryAmountOfItem(int uuid);
    // The item of a uuid, or none (nothing logged).
    Item* GetItem(int uuid) const;

    // ---- buying and selling ---------------------------------------------------------------
    bool BuyItem(int uuid, int amount, Merchant* merchant);
    bool SellItem(int uuid, int amount, Merchant* merchant);

    // ---- currency ---------------------------------------------------------------------------
    void AddCurrency(int amount);
    void SubstractCurrency(int amount);
    int GetCurrency() const { return playerInventory.currencyAmount; }
    void SetCurrency(int value);

    float GetCurrentWeight();

    // ---- recipes ----------------------------------------------------------------------------
    bool ExistsRecipe(int uuid1, int uuid2) const;
    bool UseRecipe(int uuid1, int uuid2);

    // ---- equipment --------------------------------------------------------------------------
    bool CanEquipItem(engine::GameObject* target, int uuid, int itemType);
    bool Equip(engine::GameObject* target, int uuid, int itemType);
    bool Unequip(engine::GameObject* target, int uuid);
    bool UnequipTypes(engine::GameObject* target, int itemTypes);
    int HasEquiped(engine::GameObject* target, int uuid);
    bool HasEquipedTypes(engine::GameObject* target, int itemTypes);
    Item* GetEquip(engine::GameObject* target, int itemType);
    // The target's equipment, added with a warning when it has none.
    CharacterEquipment* RequireEquipment(engine::GameObject* target);

    // ---- IGameSave ---------------------------------------------------------------------------
    std::string GetUniqueName() override { return UNIQUE_NAME; }
    const Orvane::Core::SaveRecordType& GetSaveDataType() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    void ResetData() override;
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;

    // The scene object of the player hook, or none.
    static engine::GameObject* GetPlayer();

private:
    // INVENTORY, loaded again when the kept asset is gone.
    static DatabaseInventory& Database();
    void Prepare();
    void BuildTables(DatabaseInventory& database);
    void MarkWeightDirty() { playerInventory.weightDirty = true; }

    bool prepared_ = false;
};

}  // namespace Orvane::Inventory
