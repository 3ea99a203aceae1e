// The start screen's language chooser: the kept language comes back, every change is kept, and
// the current language's button is highlighted.
#include <gtest/gtest.h>

#include "engine/assets/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "framework/localization/localization_manager.h"
#include "framework/saves/save_load_manager.h"
#include "game/language_chooser.h"
#include "tests/support/temp_folder.h"

namespace {

using Language = engine::SystemLanguage;
using Orvane::Localization::LocalizationManager;

// Runs a LanguageChooser with two buttons against the real localization manager and a preference
// store in a scratch folder. A stored language travels from the preferences through the chooser to
// the manager, and a change made on the manager travels back to the preferences and the button
// colours. Tests that need a stored choice must write it before MakeChooser(), which activates the
// chooser.
class LanguageChooserTest : public ::testing::Test {
protected:
    LanguageChooserTest() {
        Orvane::Core::SaveLoadManager::ResetStaticState();
        // The members are built before this body runs, so the folder already exists.
        engine::PlayerPrefs::Open(folder.path());
    }
    ~LanguageChooserTest() override {
        // This body runs before the members are destroyed, so the store is closed while its folder
        // is still there.
        engine::PlayerPrefs::Close();
        Orvane::Core::SaveLoadManager::ResetStaticState();
    }
    LanguageChooser* MakeChooser() {
        engine::GameObject* go = engine::GameObject::Create("Chooser");
        // Kept inactive until both options are added, so that the chooser does not become active
        // with an empty list.
        go->SetActive(false);
        auto* chooser = go->AddComponent<LanguageChooser>();
        // The order fixes the indices the tests use: options[0] is English and options[1] is
        // German.
        for (Language language : {Language::English, Language::German}) {
            auto* image = engine::GameObject::Create("Button")->AddComponent<engine::Image>();
            chooser->options.push_back({language, image});
        }
        go->SetActive(true);
        return chooser;
    }
    LocalizationManager* Manager() { return LocalizationManager::Instance(); }

    testing_support::TempFolder folder{"chooser-test"};
    engine::Engine engine;
    engine::LogCapture log;
};

TEST_F(LanguageChooserTest, TheKeptLanguageComesBackAndEveryChangeIsKept) {
    engine::PlayerPrefs::SetInt(LanguageChooser::PREFERENCE_KEY, static_cast<int>(Language::German));
    LanguageChooser* chooser = MakeChooser();
    EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::German);
    EXPECT_EQ(chooser->options[1].background->color, chooser->selectedColor);
    EXPECT_EQ(chooser->options[0].background->color, chooser->normalColor);

    // Spanish has no button here. The choice is still stored, and the German button loses its
    // highlight.
    Manager()->ChangeLanguage(Language::Spanish);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LanguageChooser::PREFERENCE_KEY), static_cast<int>(Language::Spanish));
    EXPECT_EQ(chooser->options[1].background->color, chooser->normalColor);
}

TEST_F(LanguageChooserTest, WithNothingKeptTheMainLanguageIsHighlightedAndAChangeIsKept) {
    LanguageChooser* chooser = MakeChooser();
    EXPECT_EQ(chooser->options[0].background->color, chooser->selectedColor);
    // Falling back to the main language must not write it, or a default would look like a player's
    // choice.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(LanguageChooser::PREFERENCE_KEY)) << "nothing chosen yet";
    // The change goes through the manager, not the chooser, so the chooser has to follow the
    // manager to store it.
    Manager()->ChangeLanguage(Language::German);
    EXPECT_EQ(chooser->options[1].background->color, chooser->selectedColor);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LanguageChooser::PREFERENCE_KEY), static_cast<int>(Language::German));
}

}  // namespace
