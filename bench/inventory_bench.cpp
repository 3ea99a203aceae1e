// Cost of the inventory with 10,000 item kinds in the catalogue and 1,000 of them held: adding a
// unit (with and without the weight limit), the weight recomputed after a change, and the
// inventory's save record written as JSON (and stored in the preference store's transaction).
#include <benchmark/benchmark.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/serialization/asset_registry.h"
#include "framework/core/databases.h"
#include "framework/inventory/inventory_manager.h"
#include "framework/saves/save_load_manager.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Inventory::DatabaseInventory;
using Orvane::Inventory::InventoryManager;
using Orvane::Inventory::Item;

constexpr int CATALOGUE = 10000;
constexpr int HELD = 1000;

// An engine, a store in a temporary folder, the default database filled with 10,000 items, and
// a manager holding 1,000 of them (a few units each).
class Inventory {
public:
    explicit Inventory(bool limitWeight) {
        engine::Debug::SetDefaultSinkEnabled(false);
        fs::create_directories(folder_.path() / "assets/Resources/Orvane");
        std::ofstream(folder_.path() / "assets/Resources/Orvane/provider.orvane.default.asset.json")
            << R"({"format": "busdefense-asset/1", "type": "Orvane.Core.DataProviderDefault"})";
        engine::AssetRegistry::SetRoot(folder_.path() / "assets");
        ok_ = engine::PlayerPrefs::Open(folder_.path());
        Orvane::Core::DatabaseGeneral::Load()->saveScenes = false;
        Orvane::Core::SaveLoadManager::ResetStaticState();

        DatabaseInventory* database = DatabaseInventory::Load();
        database->inventoryCatalogue = DatabaseInventory::InventoryCatalogue();
        database->inventorySettings.limitInventoryWeight = limitWeight;
        database->inventorySettings.maxInventoryWeight.value = 1e30f;
        items_.reserve(CATALOGUE);
        for (int i = 0; i < CATALOGUE; ++i) {
            engine::ObjectPtr<Item> item(new Item());
            item->uuid = 1000 + i;
            item->maxStack = INT_MAX;
            item->weight = 0.25f + static_cast<float>(i % 7);
            database->inventoryCatalogue.items.emplace_back(item.get());
            items_.push_back(item);
        }
        InventoryManager::INVENTORY = nullptr;
        manager = InventoryManager::Instance();
        // Every tenth kind is held, spread over the catalogue.
        for (int i = 0; i < HELD; ++i) {
            held.push_back(1000 + i * (CATALOGUE / HELD));
            manager->AddItemToInventory(held.back(), 1 + i % 5);
        }
    }
    ~Inventory() {
        engine::PlayerPrefs::Close();
        engine::AssetRegistry::ClearCache();
    }
    bool ok() const { return ok_ && manager && manager->playerInventory.items.size() == HELD; }

private:
    testing_support::TempFolder folder_{"inventory-bench"};

public:
    engine::Engine engine;
    InventoryManager* manager = nullptr;
    std::vector<int> held;

private:
    bool ok_ = false;
    std::vector<engine::ObjectPtr<Item>> items_;
};

// One unit of a held kind per call; with the limit on, each admitted unit weighs the inventory.
void BM_AddItemToInventory(benchmark::State& state) {
    Inventory inventory(state.range(0) != 0);
    if (!inventory.ok()) return state.SkipWithError("cannot set up the inventory");
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inventory.manager->AddItemToInventory(inventory.held[next], 1));
        next = (next + 1) % inventory.held.size();
    }
    state.SetLabel(state.range(0) ? "weight limit on" : "weight limit off");
}
BENCHMARK(BM_AddItemToInventory)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// A change of the held units, then the weight: the sum over the 1,000 held kinds.
void BM_GetCurrentWeightAfterChange(benchmark::State& state) {
    Inventory inventory(false);
    if (!inventory.ok()) return state.SkipWithError("cannot set up the inventory");
    size_t next = 0;
    for (auto _ : state) {
        inventory.manager->AddItemToInventory(inventory.held[next], 1);
        benchmark::DoNotOptimize(inventory.manager->GetCurrentWeight());
        next = (next + 1) % inventory.held.size();
    }
}
BENCHMARK(BM_GetCurrentWeightAfterChange)->Unit(benchmark::kMicrosecond);

// The weight asked again without a change: the cached total.
void BM_GetCurrentWeightCached(benchmark::State& state) {
    Inventory inventory(false);
    if (!inventory.ok()) return state.SkipWithError("cannot set up the inventory");
    inventory.manager->GetCurrentWeight();
    for (auto _ : state) benchmark::DoNotOptimize(inventory.manager->GetCurrentWeight());
}
BENCHMARK(BM_GetCurrentWeightCached)->Unit(benchmark::kNanosecond);

// The inventory's record: made from the 1,000 held kinds and written as compact JSON.
void BM_SaveInventoryRecord(benchmark::State& state) {
    Inventory inventory(false);
    if (!inventory.ok()) return state.SkipWithError("cannot set up the inventory");
    size_t bytes = 0;
    for (auto _ : state) {
        auto record = inventory.manager->GetSaveData();
        std::string text = inventory.manager->GetSaveDataType().Write(*record);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveInventoryRecord)->Unit(benchmark::kMicrosecond);

// The same record stored under its key in the frame's transaction (the commit is not timed).
void BM_SaveInventoryRecordStored(benchmark::State& state) {
    Inventory inventory(false);
    if (!inventory.ok()) return state.SkipWithError("cannot set up the inventory");
    const std::string key = Orvane::Core::SaveLoadManager::GetKeyName(1, inventory.manager->GetUniqueName());
    for (auto _ : state) {
        auto record = inventory.manager->GetSaveData();
        engine::PlayerPrefs::SetString(key, inventory.manager->GetSaveDataType().Write(*record));
        state.PauseTiming();
        engine::PlayerPrefs::EndFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveInventoryRecordStored)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
