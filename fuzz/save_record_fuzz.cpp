// Stored save records: the first byte picks a participant's key, the rest is stored under it
// in profile 1, and the profile is loaded into a scene holding one participant of each kind
// (and the services that save: global variables, inventory, merchants, volume, language).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/player_prefs.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/input/simulated_input.h"
#include "framework/audio/audio_manager.h"
#include "framework/inventory/inventory_manager.h"
#include "framework/inventory/merchant_manager.h"
#include "framework/localization/localization_manager.h"
#include "framework/saves/save_load_manager.h"
#include "framework/variables/global_variables_manager.h"
#include "fuzz/fuzz_host.h"
#include "game/host/game_host.h"

namespace {

// Unique names of the fixture's participants, then the manager's own records.
const char* const KEYS[] = {
    "variables:global", "variables:local:fz-local", "variables:list:fz-list", "fz-active", "fz-transform",
    "scenes-data",      "key-references",
    // the later participants: characters, equipment, stats, a container, then the services
    "character:player", "character:fz-guard", "equip:player", "equip:fz-guard-equip", "stats:fz-stats",
    "container:fz-chest", "inventory", "merchant", "volume", "localization",
};

// Where profile 1 keeps the record of `name`.
std::string StoreKey(const std::string& name) {
    return name == "key-references" ? engine::Format(Orvane::Core::KeysData::STORE_KEYFMT, 1)
                                    : engine::Format(Orvane::Core::SaveLoadManager::STORE_KEYFMT, 1, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    if (size == 0) return 0;
    const char* name = KEYS[data[0] % std::size(KEYS)];
    const std::string text = fuzz::Text(data + 1, size - 1);
    engine::SimulatedInput input;
    {
        GameHost host(fuzz::HostOptions(&input));
        engine::Engine& engine = host.engine();
        host.buildList().AddFile("save_fixture", BUSDEFENSE_SOURCE_DIR "/fuzz/save_fixture.scene.json");
        if (engine.LoadSceneNow("save_fixture")) {
            auto* manager = Orvane::Core::SaveLoadManager::Instance();
            engine.Step(0.02);  // the participants that register at their start
            // The services register their records when they are first asked for.
            Orvane::Variables::GlobalVariablesManager::Instance();
            Orvane::Inventory::InventoryManager::Instance();
            Orvane::Inventory::MerchantManager::Instance();
            Orvane::Core::AudioManager::Instance();
            Orvane::Localization::LocalizationManager::Instance();
            manager->Save(1);
            // BUSDEFENSE_FUZZ_SEEDS=DIR: writes each participant's own record as a seed input.
            if (const char* seeds = std::getenv("BUSDEFENSE_FUZZ_SEEDS")) {
                for (size_t i = 0; i < std::size(KEYS); ++i) {
                    const std::string stored = engine::PlayerPrefs::GetString(StoreKey(KEYS[i]));
                    std::string file = "record-" + std::string(KEYS[i]);
                    std::replace(file.begin(), file.end(), ':', '-');
                    std::ofstream(std::filesystem::path(seeds) / file, std::ios::binary) << static_cast<char>(i) << stored;
                }
            }
            engine::PlayerPrefs::SetString(StoreKey(name), text);
            manager->Load(1, {}, Orvane::Core::SaveLoadManager::OnBadRecord::LogAndSkip);
            for (int i = 0; i < 3; ++i) engine.Step(0.02);
            manager->Save(1);  // whatever was loaded saves again
        }
        engine.Quit();
    }
    engine::PlayerPrefs::DeleteAll();
    Orvane::Core::SaveLoadManager::ResetStaticState();
    return 0;
}
