// The game host: its wiring is in place while it lives (asset root, seed, store, cloud folder,
// input, engine and input hook, save manager, scene source) and undone when it goes.
#include "game/host/game_host.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/serialization/asset_registry.h"
#include "framework/saves/save_load_manager.h"
#include "game/platform/cloud_save_client.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Builds a GameHost from a set of options and compares the process-wide engine state with what was
// asked for, both while the host lives and after it is destroyed. Two tests start from Wiring(),
// which points the options at a scratch folder; the third fills in only a few. Because the save
// manager, asset cache and input backend are static, the fixture resets the save manager around
// each test and drops cached assets afterwards.
class GameHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Orvane::Core::SaveLoadManager::ResetStaticState();
        // Only the assets folder is made here; the data and cloud folders are merely named in
        // Wiring().
        fs::create_directories(folder.path() / "assets");
    }
    void TearDown() override {
        // What was read from the scratch assets folder is not for the next tests.
        engine::AssetRegistry::ClearCache();
        Orvane::Core::SaveLoadManager::ResetStaticState();
    }

    GameHostOptions Wiring() {
        GameHostOptions wiring;
        wiring.assetsDir = folder.path() / "assets";
        // Must stay equal to the seed of the RandomSource that the first test compares with.
        wiring.seed = 5;
        wiring.dataDir = folder.path() / "data";
        wiring.cloudDir = folder.path() / "cloud";
        // The host gets a plain pointer to a fixture member, which outlives a host declared in a
        // test body.
        wiring.input = &input;
        return wiring;
    }

    testing_support::TempFolder folder;
    engine::SimulatedInput input;
    engine::LogCapture log;  // the scratch assets hold no save-data provider, which is reported
};

TEST_F(GameHostTest, WiresEverythingWhileItLivesAndUndoesItAfter) {
    // Read before the host exists, because its constructor replaces the root and the last check
    // needs the old value.
    const fs::path assetsBefore = engine::AssetRegistry::Root();
    engine::RandomSource seeded(5);
    int framesBeforeInput = 0;
    {
        GameHostOptions wiring = Wiring();
        wiring.beforeInput = [&] { ++framesBeforeInput; };
        GameHost host(std::move(wiring));
        // This comes first after construction, since another draw from the global generator would
        // move it out of step with the separate source.
        EXPECT_EQ(engine::Random::value(), seeded.value());
        EXPECT_EQ(engine::AssetRegistry::Root(), folder.path() / "assets");
        EXPECT_TRUE(host.prefsOnDisk());
        EXPECT_EQ(host.dataFolder(), folder.path() / "data");
        EXPECT_EQ(engine::PlayerPrefs::FilePath(), folder.path() / "data" / engine::PlayerPrefs::FILE_NAME);
        EXPECT_EQ(CloudSaveClient::Folder(), folder.path() / "cloud");
        EXPECT_EQ(engine::Input::GetBackend(), &input);
        EXPECT_EQ(engine::Engine::Current(), &host.engine());
        EXPECT_NE(Orvane::Core::SaveLoadManager::Existing(), nullptr);
        EXPECT_EQ(engine::SceneManager::Source(), &host.buildList());
        host.engine().Step(0.02);
        host.engine().Step(0.02);
        EXPECT_EQ(framesBeforeInput, 2);
    }
    // The host was destroyed at the closing brace. Most of the state is now null or empty, but the
    // asset root goes back to its earlier value.
    EXPECT_EQ(engine::SceneManager::Source(), nullptr);
    EXPECT_EQ(engine::Engine::Current(), nullptr);
    EXPECT_EQ(engine::Input::GetBackend(), nullptr);
    EXPECT_TRUE(engine::PlayerPrefs::FilePath().empty());
    EXPECT_TRUE(CloudSaveClient::Folder().empty());
    EXPECT_EQ(engine::AssetRegistry::Root(), assetsBefore);
}

TEST_F(GameHostTest, ARequiredBuildListThatIsMissingIsReported) {
    GameHostOptions wiring = Wiring();
    wiring.scenes = GameHostOptions::Scenes::Required;
    GameHost host(std::move(wiring));
    // The scratch assets folder is empty, so the list cannot be found. Construction still
    // completes, and the host holds a list whose first name is empty.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "there is no build list at"));
    EXPECT_TRUE(host.buildList().NameAt(0).empty());
}

TEST_F(GameHostTest, HostsThatWantLessLeaveTheRestAlone) {
    GameHostOptions wiring;
    wiring.dataDir = folder.path() / "data";
    wiring.dataFolderAsGiven = true;
    wiring.saveManager = false;
    wiring.scenes = GameHostOptions::Scenes::None;
    // Set by the test while wiring.input stays unset, so the host has to leave this backend in
    // place both when it starts and when it goes.
    engine::Input::SetBackend(&input);
    {
        GameHost host(std::move(wiring));
        EXPECT_EQ(Orvane::Core::SaveLoadManager::Existing(), nullptr);
        EXPECT_EQ(engine::SceneManager::Source(), nullptr);
        EXPECT_EQ(engine::Input::GetBackend(), &input);
    }
    EXPECT_EQ(engine::Input::GetBackend(), &input);  // not the host's to undo
    // The backend is static and would otherwise keep pointing at the fixture's input after that is
    // destroyed.
    engine::Input::SetBackend(nullptr);
}

}  // namespace
