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
#include "game/host/game_host.h"
#include "game/platform/advertising_service.h"
#include "game/platform/cloud_save_client.h"
#include "tests/support/temp_folder.h"

namespace services_test {

namespace fs = std::filesystem;

using testing_support::TempFolder;

class ServicesTest : public ::testing::Test {
protected:
    static constexpr double DT = 0.02;

    ServicesTest() {
        Orvane::Core::SaveLoadManager::ResetStaticState();
        Orvane::Variables::VariablesManager::events = Orvane::Variables::VariablesEvents();
        engine::Screen::Reset();
        AdvertisingService::SetPlatform(RuntimePlatform::Other);
    }
    ~ServicesTest() override {
        engine::Input::Reset();
        // Drops any database a test registered, so that the next lookup reads the game's file.
        engine::AssetRegistry::ClearCache();
        Orvane::Core::SaveLoadManager::ResetStaticState();
    }

    // The game's wiring without a save manager or scenes: the store in data/, the cloud
    // folder in cloud/, the scripted input.
    GameHostOptions Wiring() {
        GameHostOptions wiring;
        wiring.dataDir = folder.path() / "data";
        wiring.dataFolderAsGiven = true;
        wiring.cloudDir = cloudFolder();
        wiring.input = &input;
        wiring.saveManager = false;
        wiring.scenes = GameHostOptions::Scenes::None;
        return wiring;
    }

    fs::path cloudFolder() const { return folder.path() / "cloud"; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }

    TempFolder folder;
    engine::SimulatedInput input;
    GameHost host{Wiring()};
    engine::Engine& engine = host.engine();
    engine::LogCapture log;
};

}  // namespace services_test
