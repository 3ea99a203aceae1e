// Tests of the data providers: numbers kept as text by text-only providers, the default provider
// over the preference store, and the choice of provider through the general settings.
#include "framework/core/data_provider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/player_prefs.h"
#include "engine/assets/resources.h"
#include "engine/serialization/asset_registry.h"
#include "framework/core/databases.h"
#include "framework/saves/data_providers.h"
#include "framework/saves/keys_data.h"
#include "tests/framework/saves/saves_fixtures.h"

namespace {

using namespace saves_fixtures;
using Orvane::Core::DatabaseGeneral;
using Orvane::Core::DataProviderDefault;
using Orvane::Core::IDataProvider;
using Orvane::Core::SaveLoadManager;
namespace DataProviders = Orvane::Core::DataProviders;

// TextProvider keeps its entries as strings in `values`, so GetInt and GetFloat have to parse what
// they find and fall back to the caller's default when the key is missing or the text is not a
// number.
TEST(TextOnlyProvider, NumbersAreReadFromTheTextAndFallBackToTheDefault) {
    TextProvider provider;
    provider.values = {{"twelve", "12"}, {"spaced", " -3 "}, {"fraction", "12.5"}, {"word", "twelve"},
                       {"empty", ""},    {"float", "0.25"},  {"exponent", "1e3"}};
    struct IntCase {
        const char* key;
        int expected;
    };
    // The whole text has to be an integer, apart from spaces around it: " -3 " gives -3, while
    // "12.5" gives the default 5 and is not cut down to 12.
    for (IntCase c : {IntCase{"absent", 5}, IntCase{"twelve", 12}, IntCase{"spaced", -3}, IntCase{"fraction", 5},
                      IntCase{"word", 5}, IntCase{"empty", 5}})
        EXPECT_EQ(provider.GetInt(c.key, 5), c.expected) << c.key;
    struct FloatCase {
        const char* key;
        float expected;
    };
    // The default 1.5 equals none of the stored numbers, so a fallback cannot pass for a
    // successful read. "1e3" shows that exponent notation is accepted for floats.
    for (FloatCase c : {FloatCase{"absent", 1.5f}, FloatCase{"float", 0.25f}, FloatCase{"exponent", 1000.0f},
                        FloatCase{"fraction", 12.5f}, FloatCase{"word", 1.5f}})
        EXPECT_EQ(provider.GetFloat(c.key, 1.5f), c.expected) << c.key;
}

TEST(TextOnlyProvider, NumbersWrittenAsTextReadBackExactly) {
    TextProvider provider;
    // The smallest int comes last on purpose: the check after the loop reads the text left by the
    // final write.
    for (int value : {0, -7, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        provider.SetInt("i", value);
        EXPECT_EQ(provider.GetInt("i", 1), value);
    }
    EXPECT_EQ(provider.values["i"], "-2147483648");
    // 0.1f has no exact binary form, so it reads back equal only if enough digits are written.
    // 3.4028235e38f is the largest finite float, where rounding up in the text would overflow.
    for (float value : {0.1f, -1.0e-7f, 3.4028235e38f, std::numeric_limits<float>::infinity()}) {
        provider.SetFloat("f", value);
        EXPECT_EQ(provider.GetFloat("f", 1.0f), value) << provider.values["f"];
    }
    // NaN is unequal to everything, itself included, so it needs isnan and cannot join the loop
    // above.
    provider.SetFloat("f", std::nanf(""));
    EXPECT_TRUE(std::isnan(provider.GetFloat("f", 1.0f))) << provider.values["f"];
    // Four ints, four floats and the NaN make nine writes, so each Set call reaches the text store
    // exactly once.
    EXPECT_EQ(provider.writes, 9);
}

class DataProviderTest : public SavesTest {};

// Values are written through the provider and read back from PlayerPrefs directly, which proves
// that both use the same keys and types with no prefix or conversion in between.
TEST_F(DataProviderTest, TheDefaultProviderIsThePreferenceStore) {
    DataProviderDefault provider;
    provider.SetInt("i", 3);
    provider.SetFloat("f", 0.5f);
    provider.SetString("s", "text");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("i"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("s"), "text");
    EXPECT_EQ(provider.GetInt("i", 9), 3);
    EXPECT_EQ(provider.GetFloat("f", 9.0f), 0.5f);
    EXPECT_EQ(provider.GetString("s", "d"), "text");
    // The store's typed reads: a string key is not an integer.
    EXPECT_EQ(provider.GetInt("s", 9), 9);
    EXPECT_EQ(provider.GetString("absent", "d"), "d");
    EXPECT_TRUE(provider.HasKey("f"));
    // Deleting "f" has to leave "i" alone; only DeleteAll further down clears the rest.
    provider.DeleteKey("f");
    EXPECT_FALSE(provider.HasKey("f"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("i"));
    provider.DeleteAll();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("i"));
    // The table is queried after a frame has passed, as the other tests do before they look at
    // stored records.
    Step();
    EXPECT_EQ(Sqlite(Database(), "SELECT count(*) FROM prefs"), "0");
}

TEST_F(DataProviderTest, TheSettingsProvideTheDefaultAssetUntilTheProviderIsChanged) {
    DatabaseGeneral* general = DatabaseGeneral::Load();
    // With the field cleared, GetDataProvider has to find the default asset by itself. It must be
    // the very object that Resources::Load returns for PROVIDER_PATH, not a second instance.
    general->provider = nullptr;
    IDataProvider* standard = general->GetDataProvider();
    ASSERT_NE(standard, nullptr) << "assets/Resources/Orvane/provider.orvane.default.asset.json";
    EXPECT_EQ(standard->GetType().FullName(), "Orvane.Core.DataProviderDefault");
    EXPECT_EQ(standard, engine::Resources::Load(DatabaseGeneral::PROVIDER_PATH));
    EXPECT_EQ(DataProviders::Get(), standard);

    // Null does not mean "no provider": the settings go back to the default asset.
    DataProviders::Change(nullptr);
    EXPECT_EQ(DataProviders::Get(), standard);

    // Saves go wherever the settings say.
    TextProvider text;
    DataProviders::Change(&text);
    EXPECT_EQ(general->GetDataProvider(), &text);
    AddParticipant("a", 4);
    Step();
    Manager()->Save(1);
    Step();
    // The key is made of the two-digit profile and the participant's name, so profile 1 and "a"
    // give "gamedata:01:a".
    EXPECT_EQ(text.values["gamedata:01:a"], R"({"value":4,"label":""})");
    // The record is JSON and not a number, so an integer read of the same key yields the default
    // -1.
    EXPECT_EQ(text.GetInt("gamedata:01:a", -1), -1);
    // An empty preference table shows that the save went to the chosen provider alone, not to
    // both.
    EXPECT_EQ(Sqlite(Database(), "SELECT count(*) FROM prefs"), "0");
}

TEST_F(DataProviderTest, WithoutAnyProviderSavesKeepNothingLoadsFindNothingAndOneErrorSaysWhy) {
    TempFolder emptyAssets;
    // The folders exist but hold no provider asset, so the lookup at PROVIDER_PATH comes back
    // empty.
    fs::create_directories(emptyAssets.path() / "Resources" / "Orvane" / "Databases");
    const fs::path previousRoot = engine::AssetRegistry::Root();
    engine::AssetRegistry::SetRoot(emptyAssets.path());
    // The cache has to go together with the root, or an asset loaded under the old root could
    // still be served. The same pair of calls at the end brings the real assets back for later
    // tests.
    engine::AssetRegistry::ClearCache();
    DatabaseGeneral* general = DatabaseGeneral::Load();
    general->provider = nullptr;
    general->saveScenes = false;

    Participant* a = AddParticipant("a", 4);
    Step();
    Manager()->Save(1);
    a->value = 8;
    bool called = false;
    Manager()->Load(1, [&] { called = true; });
    EXPECT_TRUE(called);
    // Neither the saved 4 nor the later 8 survives: the load still resets the participant, and
    // with no record to apply it stays at 0.
    EXPECT_EQ(a->value, 0);
    EXPECT_TRUE(Orvane::Core::KeysData().GetCurrentKeys(1).keys.empty());
    // The save, the load and the key lookup all need a provider, yet the missing one is reported a
    // single time.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, DatabaseGeneral::PROVIDER_PATH));
    Step();
    EXPECT_EQ(Sqlite(Database(), "SELECT count(*) FROM prefs"), "0");

    general->saveScenes = true;
    engine::AssetRegistry::SetRoot(previousRoot);
    engine::AssetRegistry::ClearCache();
}

}  // namespace
