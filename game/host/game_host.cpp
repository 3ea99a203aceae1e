// The start-up wiring of the game's programs and its undoing.
#include "game/host/game_host.h"

#include <system_error>
#include <utility>

#include "engine/assets/data_folder.h"
#include "engine/assets/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/serialization/asset_registry.h"
#include "framework/saves/save_load_manager.h"
#include "game/platform/cloud_save_client.h"

namespace fs = std::filesystem;

namespace {

// `usable` turns false (after an error naming the file) when the list cannot be read or a
// required one is missing.
std::shared_ptr<engine::BuildList> LoadBuildList(bool required, bool& usable) {
    // The caller gets a list object even on failure; `usable` alone tells whether to go on. A
    // missing optional file leaves the list empty and `usable` true.
    auto list = std::make_shared<engine::BuildList>();
    std::string error;
    std::error_code ec;
    fs::path file = engine::AssetRegistry::Root() / "build.json";
    usable = true;
    if (fs::exists(file, ec)) {
        if (!list->LoadFile("build.json", error)) {
            engine::Debug::LogError(error);
            usable = false;
        }
    } else if (required) {
        engine::Debug::LogError("there is no build list at " + file.string());
        usable = false;
    }
    return list;
}

}  // namespace

GameHost::GameHost(GameHostOptions options) : options_(std::move(options)) {
    if (options_.assetsDir) {
        // Kept so the destructor can put the earlier root back.
        previousAssets_ = engine::AssetRegistry::Root();
        engine::AssetRegistry::SetRoot(*options_.assetsDir);
    }
    if (options_.seed) engine::Random::InitState(*options_.seed);

    if (options_.openPrefs) {
        // The as-given flag takes effect only together with a folder; without one, Resolve still
        // decides.
        dataFolder_ = options_.dataFolderAsGiven && options_.dataDir ? *options_.dataDir
                                                                     : engine::DataFolder::Resolve(options_.dataDir);
        prefsOnDisk_ = engine::PlayerPrefs::Open(dataFolder_);
    }
    // Must follow the block above, since the default cloud folder is derived from `dataFolder_`.
    // That path is still empty when `openPrefs` is off.
    CloudSaveClient::SetFolder(options_.cloudDir ? *options_.cloudDir : CloudSaveClient::DefaultFolderFor(dataFolder_));
    if (options_.input) engine::Input::SetBackend(options_.input);

    engine_ = std::make_unique<engine::Engine>();
    if (options_.onEngine) options_.onEngine(*engine_);
    // The hook holds its own copy of `beforeInput` and calls it ahead of BeginFrame, so input that
    // a script queues can be read in the same frame. Unscaled time keeps the input step
    // independent of the game's time scale.
    engine_->AddPhaseHook(engine::FramePhase::Input, [before = options_.beforeInput] {
        if (before) before();
        engine::Input::BeginFrame(engine::Time::unscaledDeltaTime());
    });
    // The save manager exists before any scene object registers with it.
    if (options_.saveManager) Orvane::Core::SaveLoadManager::InitializeOnLoad();

    if (options_.scenes == GameHostOptions::Scenes::None) {
        // An empty list is still made, so buildList() has something to refer to.
        buildList_ = std::make_shared<engine::BuildList>();
    } else {
        buildList_ = LoadBuildList(options_.scenes == GameHostOptions::Scenes::Required, buildListUsable_);
        engine::SceneManager::SetSource(buildList_);
    }
}

// The engine goes down while the input back end, cloud folder, preferences and asset root are
// still in place, so its teardown can use them. The conditions mirror the constructor's: what this
// host did not set, apart from the cloud folder, stays untouched.
GameHost::~GameHost() {
    if (options_.scenes != GameHostOptions::Scenes::None) engine::SceneManager::SetSource(nullptr);
    engine_.reset();
    if (options_.input) engine::Input::SetBackend(nullptr);
    CloudSaveClient::SetFolder({});
    if (options_.openPrefs) engine::PlayerPrefs::Close();
    if (options_.assetsDir) engine::AssetRegistry::SetRoot(previousAssets_);
}
