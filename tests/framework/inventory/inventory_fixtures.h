// What the inventory tests share: an engine with the preference store in a temporary folder, a
// scratch assets folder with small action-list templates, items made in code, and a recorder of
// the manager's events.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/inventory/character_equipment.h"
#include "framework/inventory/database_inventory.h"
#include "framework/inventory/inventory_manager.h"
#include "framework/inventory/item.h"
#include "framework/inventory/merchant.h"
#include "framework/inventory/recipe.h"
#include "tests/support/engine_fixture.h"

namespace inventory_fixtures {

namespace fs = std::filesystem;

struct ItemSpec {
    int uuid;
    int price = 0;
    int maxStack = 99;
    float weight = 0;
    int itemTypes = 0;
};

class InventoryTest : public testing_support::EngineTest {
protected:
    InventoryTest();
    ~InventoryTest() override;

    // An item in the catalogue (call before the manager is first used).
    Orvane::Inventory::Item* AddItem(const ItemSpec& spec);
    Orvane::Inventory::Recipe* AddRecipe(Orvane::Inventory::Item* a, int amountA, Orvane::Inventory::Item* b,
                                         int amountB);
    Orvane::Inventory::Merchant* MakeMerchant(float purchasePercent, float sellPercent);
    // The action list of templates/NAME.prefab.json: it logs NAME, then its invoker's name.
    Orvane::Core::IActionsList* LoggingList(const std::string& name);
    // The condition list of templates/conditions.prefab.json and its one condition's switch.
    Orvane::Core::IConditionsList* ConditionList();
    bool& ConditionHolds();

    // The manager (created on first call) with its events recorded into `events`.
    Orvane::Inventory::InventoryManager* Manager();
    // A new manager (the tables built again from the database), with the characters made so
    // far removed, the recorded events and the log cleared: one case of a table.
    Orvane::Inventory::InventoryManager* FreshManager();
    engine::GameObject* MakePlayer(bool withEquipment = true);
    engine::GameObject* MakeCharacter(const std::string& name);
    // Info lines of the log, in order.
    std::vector<std::string> InfoLines() const { return log.Messages(engine::LogType::Info); }
    // Error lines of the log that contain `text`.
    int Errors(std::string_view text) const;
    // Writes a file of the scratch assets (folders made as needed).
    static void WriteFile(const fs::path& file, const std::string& text);

    engine::LogCapture log;
    std::vector<std::string> events;
    Orvane::Inventory::DatabaseInventory* database = nullptr;

private:
    std::vector<engine::ObjectPtr<engine::Object>> assets_;
    std::vector<engine::Ref<engine::GameObject>> characters_;
    Orvane::Inventory::InventoryManager* manager_ = nullptr;
    fs::path previousRoot_;
    bool previousSaveScenes_ = true;
};

}  // namespace inventory_fixtures
