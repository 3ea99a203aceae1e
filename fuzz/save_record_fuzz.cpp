// Stored save records: the first byte picks a participant's key, the rest is stored under it
// in profile 1, and the profile is loaded into a scene holding one participant of each kind.
#include "engine/assets/player_prefs.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/input/simulated_input.h"
#include "framework/saves/save_load_manager.h"
#include "fuzz/fuzz_host.h"
#include "game/host/game_host.h"

namespace {

// Unique names of the fixture's participants, then the manager's own records.
const char* const KEYS[] = {
    "variables:global", "variables:local:fz-local", "variables:list:fz-list", "fz-active", "fz-transform",
    "scenes-data",      "key-references",
};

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
            manager->Save(1);
            const std::string key = std::string(name) == "key-references"
                                        ? engine::Format(Orvane::Core::KeysData::STORE_KEYFMT, 1)
                                        : engine::Format(Orvane::Core::SaveLoadManager::STORE_KEYFMT, 1, name);
            engine::PlayerPrefs::SetString(key, text);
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
