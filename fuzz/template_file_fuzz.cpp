// A template file loaded as an asset from a scratch assets folder, copied into a scene and
// stepped two frames.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/instantiate.h"
#include "fuzz/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    engine::AssetRegistry::SetRoot(fuzz::Scratch());
    fuzz::WriteScratch("templates/fuzz.prefab.json", fuzz::Text(data, size));
    {
        engine::Engine engine;
        engine::SceneManager::CreateScene("fuzz");
        std::string error;
        auto* original = dynamic_cast<engine::GameObject*>(
            engine::AssetRegistry::Load("templates/fuzz.prefab.json", engine::GameObject::StaticType(), error));
        if (original && engine::Instantiate(original))
            for (int i = 0; i < 2; ++i) engine.Step(0.02);
        engine.Quit();
    }
    engine::AssetRegistry::ClearCache();
    return 0;
}
