// Time scale, scene, address and quit actions.
#include "framework/catalogue/scene_actions.h"

#include <string>

#include "engine/core/debug.h"
#include "framework/catalogue/platform_services.h"
#include "framework/core/time_manager.h"

namespace Orvane::Core {

// Passes requests on to TimeManager, SceneManager and PlatformServices. The three scene actions
// read the name with the invoker and put it through CheckSceneInBuild first; a refused name
// reaches no scene call, yet the action still finishes. ActionLoadScenePlayer also leaves a
// position and rotation in the shared ON_LOAD_SCENE_DATA for the player to consume after the load.
ENGINE_DEFINE_TYPE(ActionTimescale, "Orvane.Core.ActionTimescale") {}
ENGINE_DEFINE_TYPE(ActionLoadScene, "Orvane.Core.ActionLoadScene") {}
ENGINE_DEFINE_TYPE(ActionLoadScenePlayer, "Orvane.Core.ActionLoadScenePlayer") {}
ENGINE_DEFINE_TYPE(ActionUnloadSceneAsync, "Orvane.Core.ActionUnloadSceneAsync") {}
ENGINE_DEFINE_TYPE(ActionOpenURL, "Orvane.Core.ActionOpenURL") {}
ENGINE_DEFINE_TYPE(ActionQuit, "Orvane.Core.ActionQuit") {}

bool ActionTimescale::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    // The scale goes to the manager's LAYER_DEFAULT; without a manager nothing changes and the
    // action still finishes.
    if (TimeManager* manager = TimeManager::Instance())
        manager->SetTimeScale(timeScale.GetValue(invoker), TimeManager::LAYER_DEFAULT);
    return true;
}

engine::Routine ActionLoadScene::Execute(engine::GameObject* invoker, const ActionArray&, int) {
    const std::string name = sceneName.GetValue(invoker);
    // The mode is tested before the name, so an unknown mode gives this warning without the build
    // list being checked.
    if (mode != engine::LoadSceneMode::Single && mode != engine::LoadSceneMode::Additive) {
        engine::Debug::LogWarning(
            "ActionLoadScene: unknown load mode " + std::to_string(static_cast<int>(mode)) + "; nothing is loaded",
            this);
    } else if (PlatformServices::CheckSceneInBuild(name, "ActionLoadScene")) {
        if (async) {
            // Yielding the operation makes the list wait for the load; when none is returned, the
            // routine goes straight to its end.
            if (auto operation = engine::SceneManager::LoadSceneAsync(name, mode)) co_yield operation;
        } else {
            engine::SceneManager::LoadScene(name, mode);
            co_yield nullptr;
        }
    }
    co_yield 0;
}

bool ActionLoadScenePlayer::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    const std::string name = sceneName.GetValue(invoker);
    // Leaving before the record is written keeps a refused scene from setting a position that a
    // later load would pick up.
    if (!PlatformServices::CheckSceneInBuild(name, "ActionLoadScenePlayer")) return true;
    // Must come before LoadScene, so that the record is active by the time the new scene's player
    // looks for it.
    ON_LOAD_SCENE_DATA = OnLoadSceneData(playerPosition, playerRotation);
    engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
    return true;
}

engine::Routine ActionUnloadSceneAsync::Execute(engine::GameObject* invoker, const ActionArray&, int) {
    const std::string name = sceneName.GetValue(invoker);
    if (PlatformServices::CheckSceneInBuild(name, "ActionUnloadSceneAsync")) {
        // A scene can be in the build list without being loaded; then there is nothing to unload.
        if (engine::SceneManager::GetSceneByName(name)) {
            if (auto operation = engine::SceneManager::UnloadSceneAsync(name)) co_yield operation;
        }
    }
    co_yield 0;
}

bool ActionOpenURL::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    PlatformServices::OpenURL(link.GetValue(invoker));
    return true;
}

bool ActionQuit::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    PlatformServices::Quit();
    return true;
}

}  // namespace Orvane::Core
