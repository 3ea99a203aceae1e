// A scene file as the runner loads it (external file, repository assets), then three frames.
#include <memory>

#include "engine/assets/build_list.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "framework/saves/save_load_manager.h"
#include "fuzz/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    const auto file = fuzz::WriteScratch("fuzz.scene.json", fuzz::Text(data, size));
    engine::SimulatedInput input;
    engine::Input::SetBackend(&input);
    {
        engine::Engine engine;
        engine.AddPhaseHook(engine::FramePhase::Input, [] { engine::Input::BeginFrame(0.02f); });
        Orvane::Core::SaveLoadManager::InitializeOnLoad();
        auto list = std::make_shared<engine::BuildList>();
        list->AddFile("fuzz", file.string());
        engine::SceneManager::SetSource(list);
        if (engine.LoadSceneNow("fuzz"))
            for (int i = 0; i < 3; ++i) engine.Step(0.02);
        engine.Quit();
    }
    engine::SceneManager::SetSource(nullptr);
    engine::Input::SetBackend(nullptr);
    Orvane::Core::SaveLoadManager::ResetStaticState();
    return 0;
}
