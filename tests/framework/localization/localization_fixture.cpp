/*
 * Gives a test a running engine, an open preference store and a small translation table, and
 * clears the shared state they leave behind. The constructor opens the store before a test body
 * runs and flushes it through a frame-end hook, so stored values move along as frames are stepped.
 * UseTable then feeds two readers: texts look in the static LOCAL_DATABASE, while the manager
 * works on a copy.
 */
#include "tests/framework/localization/localization_fixture.h"

#include "engine/assets/player_prefs.h"
#include "engine/serialization/asset_file.h"
#include "engine/serialization/asset_registry.h"
#include "framework/saves/save_load_manager.h"

namespace localization_test {

using Orvane::Localization::DatabaseLocalization;
using Orvane::Localization::LocString;

LocalizationTest::LocalizationTest() {
    Orvane::Core::SaveLoadManager::ResetStaticState();
    engine::PlayerPrefs::Open(folder.path());
    engine.AddPhaseHook(engine::FramePhase::FrameEnd, [] { engine::PlayerPrefs::EndFrame(); });
}

LocalizationTest::~LocalizationTest() {
    // Cleared here because the `table` member is released after this body, which would leave the
    // static pointing at a dead table.
    LocString::LOCAL_DATABASE = nullptr;
    Orvane::Core::SaveLoadManager::ResetStaticState();
    engine::PlayerPrefs::Close();
}

DatabaseLocalization* LocalizationTest::UseTable(std::vector<Language> languages, std::vector<Row> rows) {
    table = engine::MakeObject<DatabaseLocalization>();
    table->name = "TestTable";
    for (Language language : languages) table->languages.push_back({language, "2027-01-02"});
    for (const Row& row : rows) {
        DatabaseLocalization::TranslationStrings strings;
        strings.key = row.key;
        for (const auto& [language, text] : row.texts) strings.content.push_back({language, text});
        table->translationList.push_back(std::move(strings));
    }
    LocString::LOCAL_DATABASE = table.get();
    // The manager keeps a copy of its own, as it does of the shipped asset.
    auto* manager = Manager();
    engine::ObjectPtr<engine::Object> copy = engine::CopyAsset(*table);
    manager->databaseLocalization =
        engine::ObjectPtr<DatabaseLocalization>(static_cast<DatabaseLocalization*>(copy.get()));
    // Must follow the assignment of the copy, which supplies the main language; calling UseTable
    // therefore also resets the current language.
    manager->currentLanguage = manager->databaseLocalization->GetMainLanguage();
    return table.get();
}

void LocalizationTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(0.02);
}

// Cached assets are let go before static destruction (they would outlive the object registry).
class ReleaseAssetsAtExit : public ::testing::Environment {
public:
    void TearDown() override { engine::AssetRegistry::ClearCache(); }
};
// GoogleTest owns the registered environment and deletes it, so it must not be deleted here.
const ::testing::Environment* const releaseAssets = ::testing::AddGlobalTestEnvironment(new ReleaseAssetsAtExit);

}  // namespace localization_test
