// A scene file as the runner loads it (external file, repository assets), then three frames.
#include "engine/core/engine.h"
#include "engine/input/simulated_input.h"
#include "framework/saves/save_load_manager.h"
#include "fuzz/fuzz_host.h"
#include "game/host/game_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    const auto file = fuzz::WriteScratch("fuzz.scene.json", fuzz::Text(data, size));
    engine::SimulatedInput input;
    {
        GameHost host(fuzz::HostOptions(&input));
        host.buildList().AddFile("fuzz", file.string());
        if (host.engine().LoadSceneNow("fuzz"))
            for (int i = 0; i < 3; ++i) host.engine().Step(0.02);
        host.engine().Quit();
    }
    Orvane::Core::SaveLoadManager::ResetStaticState();
    return 0;
}
