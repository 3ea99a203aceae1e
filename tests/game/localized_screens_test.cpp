// The game drawn in German, compared with committed golden images: the start screen as the
// language chooser brings it back from an earlier run's choice, and the Level 1 HUD.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/build_list.h"
#include "engine/assets/player_prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/serialization/asset_registry.h"
#include "framework/localization/localization_manager.h"
#include "framework/saves/save_load_manager.h"
#include "game/language_chooser.h"
#include "game/platform/cloud_save_client.h"
#include "game/wave_spawner2.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Orvane::Localization::LocalizationManager;

class GermanScreens : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        goldenFolder = "tests/game/golden";
        surface->Resize(640, 360);
        folder = std::make_unique<testing_support::TempFolder>("german-screens");
        engine::PlayerPrefs::Open(folder->path());
        CloudSaveClient::SetFolder(folder->path() / "cloud");
        engine::Random::InitState(7);
        WaveSpawner2::ResetCount();
        Orvane::Core::SaveLoadManager::ResetStaticState();
        Orvane::Core::SaveLoadManager::InitializeOnLoad();
        list = std::make_shared<engine::BuildList>();
        std::string error;
        ASSERT_TRUE(list->LoadFile("build.json", error)) << error;
        engine::SceneManager::SetSource(list);
    }
    void TearDown() override {
        engine::SceneManager::SetSource(nullptr);
        CloudSaveClient::SetFolder({});
        engine::PlayerPrefs::Close();
        Orvane::Core::SaveLoadManager::ResetStaticState();
        folder.reset();
        RenderTest::TearDown();
    }

    std::unique_ptr<testing_support::TempFolder> folder;
    std::shared_ptr<engine::BuildList> list;
};

TEST_F(GermanScreens, StartScreenInTheLanguageChosenLastTime) {
    engine::PlayerPrefs::SetInt(LanguageChooser::PREFERENCE_KEY, static_cast<int>(engine::SystemLanguage::German));
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    for (int i = 0; i < 20; ++i) engine.Step(0.02);
    EXPECT_EQ(LocalizationManager::Instance()->GetCurrentLanguage(), engine::SystemLanguage::German);
    ExpectMatchesGolden(Draw(), "start_de");
}

TEST_F(GermanScreens, Level1HudInGerman) {
    LocalizationManager::Instance()->ChangeLanguage(engine::SystemLanguage::German);
    ASSERT_TRUE(engine.LoadSceneNow("Level1"));
    for (int i = 0; i < 30; ++i) engine.Step(0.02);  // the first countdown runs: "get ready" is up
    ExpectMatchesGolden(Draw(), "level1_hud_de");
}

}  // namespace
