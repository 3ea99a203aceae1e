// The fixture of the game-services tests: a fresh engine stepped at 0.02 s with scripted input,
// a preference store and a cloud folder in a temporary folder, and the game's variables database.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/render/screen.h"
#include "engine/serialization/asset_registry.h"
#include "framework/saves/save_load_manager.h"
#include "framework/variables/variables_manager.h"
#include "game/platform/advertising_service.h"
#include "game/platform/cloud_save_client.h"

namespace services_test {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "services-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class ServicesTest : public ::testing::Test {
protected:
    static constexpr double DT = 0.02;

    ServicesTest() {
        Orvane::Core::SaveLoadManager::ResetStaticState();
        Orvane::Variables::VariablesManager::events = Orvane::Variables::VariablesEvents();
        engine::PlayerPrefs::Open(folder.path() / "data");
        engine::Input::SetBackend(&input);
        engine.AddPhaseHook(engine::FramePhase::Input, [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
        engine::Screen::Reset();
        CloudSaveClient::SetFolder(cloudFolder());
        AdvertisingService::SetPlatform(RuntimePlatform::Other);
    }
    ~ServicesTest() override {
        engine::Input::SetBackend(nullptr);
        engine::Input::Reset();
        CloudSaveClient::SetFolder({});
        // Drops any database a test registered, so that the next lookup reads the game's file.
        engine::AssetRegistry::ClearCache();
        Orvane::Core::SaveLoadManager::ResetStaticState();
        engine::PlayerPrefs::Close();
    }

    fs::path cloudFolder() const { return folder.path() / "cloud"; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }

    TempFolder folder;
    engine::SimulatedInput input;
    engine::Engine engine;
    engine::LogCapture log;
};

}  // namespace services_test
