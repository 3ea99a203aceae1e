// The localization: texts looked up with their fallbacks, post-processing, the table's
// duplicate keys, switching the language, localized UI texts, the action, and the language
// kept with the game save.
#include <gtest/gtest.h>

#include "engine/assets/player_prefs.h"
#include "engine/core/game_object.h"
#include "framework/core/databases.h"
#include "framework/localization/action_change_language.h"
#include "framework/localization/loc_string.h"
#include "framework/localization/text_localized.h"
#include "framework/saves/save_load_manager.h"
#include "framework/variables/global_variables_manager.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/localization/localization_fixture.h"

namespace localization_test {
namespace {

using namespace Orvane::Localization;
using PP = LocString::PostProcess;

// An id of 0 means the text has no translation key, so its content is shown in whatever language
// is current.
LocString Key(int id, std::string content, PP post = PP::None) {
    LocString s(std::move(content));
    s.translationID = id;
    s.postProcess = post;
    return s;
}

// Key 1 has both translations, key 2 lacks German and key 7 has no row at all, so the two kinds of
// miss can be told apart by their warnings. In both of them the authored content is shown.
TEST_F(LocalizationTest, TextsFallBackOnTheMainLanguageText) {
    UseTable({Language::English, Language::French, Language::German},
             {{1, {{Language::French, "Jouer"}, {Language::German, "Spielen"}}}, {2, {{Language::French, "Menu"}}}});
    struct Case {
        LocString text;
        Language language;
        std::string shown;
        const char* warning;  // a substring of the one warning logged, or none
    };
    const Case cases[] = {
        {Key(0, "Bus"), Language::German, "Bus", nullptr},  // no key: the content everywhere
        {Key(1, "Play"), Language::English, "Play", nullptr},  // the main language is the content
        {Key(1, "Play"), Language::French, "Jouer", nullptr},
        {Key(1, "Play"), Language::German, "Spielen", nullptr},
        {Key(1, "Play"), Language::Unknown, "Play", nullptr},  // unknown reads as the main language
        {Key(2, "Menu"), Language::German, "Menu", "Can't find localization language German for key 2"},
        {Key(7, "Lost"), Language::French, "Lost", "Can't find localization key 7"},
        {Key(1, ""), Language::French, "", nullptr},  // empty content: empty text
    };
    for (const Case& c : cases) {
        // The warning counts below are meant per case, so what the case before logged has to go
        // first.
        log.Clear();
        // Written straight to the field because ChangeLanguage refuses languages the table does
        // not list, and the Unknown case needs one. It also keeps listeners out of the test.
        Manager()->currentLanguage = c.language;
        EXPECT_EQ(c.text.GetText(), c.shown) << c.text.content << " in " << engine::LanguageName(c.language);
        if (c.warning) {
            EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
            EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning)) << c.warning;
        } else {
            // A text without a key, or one read in the main language, must not warn: having no
            // translation is normal there.
            EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << c.text.content;
        }
    }
}

TEST_F(LocalizationTest, AKeyWithOnlyTheMainLanguageShowsTheContentInTheOther) {
    // Main French, current English: the French-only key shows the authored text and warns.
    UseTable({Language::French, Language::English}, {{3, {{Language::French, "Bonjour"}}}});
    Manager()->currentLanguage = Language::English;
    EXPECT_EQ(Key(3, "Bonjour").GetText(), "Bonjour");
    // The French row and the authored content are the same word, so the text alone would not show
    // which of them was used. The warning proves that the English lookup missed and the content
    // stepped in.
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Can't find localization language English for key 3"));
}

// The doubled backslashes put a literal backslash and letter into the input, as an author would
// type them, and the processing turns the pair into one character. FirstUppercase skips leading
// blanks and digits to reach the first letter, so "  42 éclairs" changes at the é. TitleCase
// raises the first letter of a word and leaves the rest, so RAPIDE stays as it is, and the
// apostrophe in "l'école" does not begin a new word. The ß stays because it has no
// single-character uppercase in the usual mapping.
TEST_F(LocalizationTest, PostProcessingEscapesAndCases) {
    const struct {
        const char* text;
        PP post;
        const char* shown;
    } cases[] = {
        {"two\\nlines", PP::None, "two\nlines"},
        {"say \\\"hi\\\"", PP::None, "say \"hi\""},
        {"  42 éclairs", PP::FirstUppercase, "  42 Éclairs"},
        {"123 ...", PP::FirstUppercase, "123 ..."},
        {"le bus RAPIDE de l'école", PP::TitleCase, "Le Bus RAPIDE De L'école"},
        {"straße über élan", PP::AllUppercase, "STRAßE ÜBER ÉLAN"},
        {"ÇA VA À ŁÓDŹ", PP::AllLowercase, "ça va à łódź"},
        {"привет", PP::AllUppercase, "ПРИВЕТ"},
        {"\xF0\x9F\x99\x82 ok", PP::AllUppercase, "\xF0\x9F\x99\x82 OK"},  // a four-byte character is kept
        {"\xFF bad \xC3", PP::TitleCase, "\xFF Bad \xC3"},  // malformed bytes too
    };
    for (const auto& c : cases) EXPECT_EQ(LocString::PostProcessText(c.text, c.post), c.shown) << c.text;
    // Through GetText too, on the main-language text.
    UseTable({Language::English}, {});
    // The escape has to be resolved before the case changes: uppercasing first would turn the n
    // after the backslash into N, and the line break would be lost.
    EXPECT_EQ(Key(0, "wave\\ncleared", PP::AllUppercase).GetText(), "WAVE\nCLEARED");
}

TEST_F(LocalizationTest, ADuplicateKeyIsLoggedOnceAndTheRestOfTheTableLoads) {
    // UseTable returns the table that texts read, not the manager's copy, so the index inspected
    // at the end is the one these lookups built.
    DatabaseLocalization* db = UseTable({Language::English, Language::German}, {{5, {{Language::German, "Erste"}}},
                                                                                {5, {{Language::German, "Zweite"}}},
                                                                                {6, {{Language::German, "Sechs"}}},
                                                                                {5, {{Language::German, "Dritte"}}}});
    Manager()->currentLanguage = Language::German;
    // The first of the three rows with key 5 wins; "Zweite" and "Dritte" are dropped.
    EXPECT_EQ(Key(5, "first").GetText(), "Erste");
    EXPECT_EQ(Key(6, "six").GetText(), "Sechs");
    // Asked a second time to show that a later lookup does not report the duplicate again.
    EXPECT_EQ(Key(5, "first").GetText(), "Erste");
    // Two surplus rows share key 5, yet one error is expected, so the report is per key and not
    // per row.
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Localization key 5 appears more than once in TestTable"));
    // Four rows shrink to two entries, keys 5 and 6. Key 6 sits between the duplicates, so its
    // presence shows that loading went on past the first clash.
    EXPECT_EQ(db->_content->size(), 2u);
}

TEST_F(LocalizationTest, ChangeLanguageNotifiesAndRefusesUnlistedLanguages) {
    UseTable({Language::English, Language::German}, {});
    int calls = 0;
    // The counter is captured by reference, so no language change may follow once the test body
    // has ended.
    Manager()->onChangeLanguage.AddListener([&] { ++calls; });
    Manager()->ChangeLanguage(Language::German);
    EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::German);
    Manager()->ChangeLanguage(Language::German);  // the same language still notifies
    // One call for the switch from English to German and one for the repeated German.
    EXPECT_EQ(calls, 2);

    // Japanese is missing from the table's list, so the call must leave both the language and the
    // listener count as they were.
    Manager()->ChangeLanguage(Language::Japanese);
    EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::German);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Language Japanese not available"));
}

TEST_F(LocalizationTest, TheActionSwitchesTheLanguage) {
    UseTable({Language::English, Language::Spanish}, {});
    auto* action = engine::GameObject::Create("Action")->AddComponent<ActionChangeLanguage>();
    action->language = Language::Spanish;
    // No target and no list of actions are passed; the language set on the component is all the
    // action needs.
    EXPECT_TRUE(action->InstantExecute(nullptr, {}, 0));
    EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::Spanish);
}

TEST_F(LocalizationTest, OneChangeUpdatesEveryTextAtOnce) {
    UseTable({Language::English, Language::French, Language::German},
             {{1, {{Language::French, "Jouer"}, {Language::German, "Spielen"}}},
              {2, {{Language::French, "Vague : {0}"}, {Language::German, "Welle: {0}"}}}});
    // The wave text below refers to a global variable by name, so the global variables are set up
    // before it is made.
    Orvane::Variables::GlobalVariablesManager::InitializeOnLoad();
    auto make = [](const char* name) {
        auto* text = engine::GameObject::Create(name)->AddComponent<TextLocalized>();
        text->locString = Key(1, "Play");
        // The string is assigned after AddComponent, so whatever the component did on being added
        // could not have used it; this call puts "Play" on show.
        text->UpdateText();
        return text;
    };
    TextLocalized* a = make("A");
    TextLocalized* b = make("B");
    TextLocalized* hidden = make("Hidden");
    hidden->gameObject()->SetActive(false);
    TextLocalized* gone = make("Gone");
    // Destroyed immediately because no frame is stepped in this test. A listener left behind by
    // this text would be called on a dead object at the next change.
    engine::Object::DestroyImmediate(gone->gameObject());
    auto* wave = engine::GameObject::Create("Wave")->AddComponent<TextVariableLocalized>();
    wave->formatLocalized = Key(2, "Wave: {0}");
    wave->variable.global.name = "Money";
    wave->UpdateFormat();
    EXPECT_EQ(a->text, "Play");

    Manager()->ChangeLanguage(Language::German);
    EXPECT_EQ(a->text, "Spielen");
    EXPECT_EQ(b->text, "Spielen");
    EXPECT_EQ(hidden->text, "Spielen");  // a hidden text is ready when shown again
    // Searching backwards from position 0 can match at the start alone, so this tests the prefix.
    // The part that fills {0} is left open.
    EXPECT_EQ(wave->text.rfind("Welle: ", 0), 0u) << wave->text;

    hidden->gameObject()->SetActive(true);
    Manager()->ChangeLanguage(Language::French);
    EXPECT_EQ(hidden->text, "Jouer");
    // The current language is French, so the row of key 1 still decides and "Jouer" stays. The new
    // content shows once English, the main language, is back: "Start" instead of "Play".
    a->ChangeKey("Start");  // another main-language text under the same key
    EXPECT_EQ(a->locString.content, "Start");
    EXPECT_EQ(a->text, "Jouer");
    Manager()->ChangeLanguage(Language::English);
    EXPECT_EQ(a->text, "Start");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(LocalizationTest, TextsStopListeningWhenDestroyed) {
    UseTable({Language::English, Language::German}, {{1, {{Language::German, "Spielen"}}}});
    auto* text = engine::GameObject::Create("T")->AddComponent<TextLocalized>();
    text->locString = Key(1, "Play");
    // Taken after the component was added, so the text's own listener is in the count.
    const int before = Manager()->onChangeLanguage.ListenerCount();
    EXPECT_GE(before, 1);
    text->gameObject()->SetActive(false);
    text->gameObject()->SetActive(true);
    // Hiding and showing must neither drop the listener nor add a second one, which would refresh
    // the text twice per change.
    EXPECT_EQ(Manager()->onChangeLanguage.ListenerCount(), before);
    engine::Object::DestroyImmediate(text->gameObject());
    // Zero, rather than one less than before, because nothing else in this test listens to the
    // manager.
    EXPECT_EQ(Manager()->onChangeLanguage.ListenerCount(), 0);
}

// ---- the save participant -------------------------------------------------------------------

class LanguageSaveTest : public LocalizationTest {
protected:
    // The table comes first, so the manager already has its languages and its starting language
    // when it is handed to the save manager.
    void SetUp() override {
        UseTable({Language::English, Language::French, Language::German}, {{1, {{Language::German, "Spielen"}}}});
        Orvane::Core::SaveLoadManager::Instance()->Initialize(Manager());
        // Scenes are not saved: the test scene is in no build list.
        Orvane::Core::DatabaseGeneral::Load()->saveScenes = false;
    }
    // Puts back the flag SetUp turned off. GoogleTest runs TearDown after a failed assertion in
    // the test body too, so the tests that follow find it on.
    void TearDown() override { Orvane::Core::DatabaseGeneral::Load()->saveScenes = true; }
    Orvane::Core::SaveLoadManager* Saves() { return Orvane::Core::SaveLoadManager::Instance(); }
    // The record that Save(0) writes and Load(0) reads; the 00 is the profile number in two
    // digits.
    static constexpr const char* KEY = "gamedata:00:localization";
};

TEST_F(LanguageSaveTest, TheLanguageIsSavedAsItsNumberAndLoadedWithoutNotifying) {
    Manager()->ChangeLanguage(Language::German);
    Saves()->Save(0);
    // The stored value is read after a full frame, giving the save a frame in which to be carried
    // out.
    Step();
    // 15 is German's number in the language enumeration. Stored records depend on these numbers,
    // so renumbering the enumeration would change what old saves mean.
    EXPECT_EQ(engine::PlayerPrefs::GetString(KEY), R"({"language":15})");

    auto* text = engine::GameObject::Create("T")->AddComponent<TextLocalized>();
    text->locString = Key(1, "Play");
    // Moves away from the saved language, so that the load has something to change.
    Manager()->ChangeLanguage(Language::English);
    text->UpdateText();
    int calls = 0;
    // Added after the switches above, so the counter sees nothing but what the load itself causes.
    Manager()->onChangeLanguage.AddListener([&] { ++calls; });

    Saves()->Load(0);
    EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::German);
    EXPECT_EQ(calls, 0);  // loading does not notify...
    EXPECT_EQ(text->text, "Play");  // ...so shown texts refresh at the next change
    // German is already current after the load, but choosing the same language again still
    // notifies, and that is what brings the text up to date.
    Manager()->ChangeLanguage(Language::German);
    EXPECT_EQ(text->text, "Spielen");
}

// French is neither the main language nor one named in a record, so a load that wrongly fell back
// to English or took the stored number would show. A record without the field is silently
// accepted, while a number that cannot be used is reported as a warning and not as an error.
TEST_F(LanguageSaveTest, AnEmptyOrUnusableRecordKeepsTheCurrentLanguage) {
    const struct {
        const char* stored;
        const char* warning;
    } cases[] = {
        {"{}", nullptr},
        {R"({"language":99})", "Saved language 99 is not available: the language stays French"},
        {R"({"language":42})", "Saved language Unknown is not available"},
        {R"({"language":22})", "Saved language Japanese is not available"},  // not offered by the table
    };
    for (const auto& c : cases) {
        log.Clear();
        // Done again for each record, so a wrong result in one case cannot leak into the next.
        Manager()->ChangeLanguage(Language::French);
        engine::PlayerPrefs::SetString(KEY, c.stored);
        Saves()->Load(0);
        EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::French) << c.stored;
        if (c.warning) {
            EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning)) << c.stored;
        }
        EXPECT_EQ(log.Count(engine::LogType::Error), 0) << c.stored;
    }
    // A reset alone (a profile without the record) goes back to the main language.
    Manager()->ResetData();
    EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::English);
}

// The device's chosen language, kept in the preference store, is where every run starts,
// whichever scene made the manager; a loaded profile's language still wins over it.
class ChosenLanguageTest : public LocalizationTest {
protected:
    // A manager made afresh over the shipped table, as at the start of a run: the save
    // manager goes too, or it would hand the old manager's language back to the new one.
    Orvane::Localization::LocalizationManager* Fresh() {
        // Uses Existing, since Instance could create a manager merely to have it destroyed.
        if (auto* old = Orvane::Localization::LocalizationManager::Existing())
            engine::Object::DestroyImmediate(old->gameObject());
        if (auto* saves = Orvane::Core::SaveLoadManager::Existing())
            engine::Object::DestroyImmediate(saves->gameObject());
        // Static save state outlives the destroyed object, so it is cleared before the new
        // managers are made.
        Orvane::Core::SaveLoadManager::ResetStaticState();
        return Manager();
    }
    // This is the device-wide preference, unlike the KEY of LanguageSaveTest, which names the
    // record of one profile.
    static constexpr const char* KEY = Orvane::Localization::LocalizationManager::PREFERENCE_KEY;
};

// The kept number is accepted if the table offers that language; otherwise the manager starts in
// the main language and warns. 99 is no offered language, and neither are Japanese (22) and
// Unknown.
TEST_F(ChosenLanguageTest, AManagerStartsInTheKeptLanguageWhenTheGameOffersIt) {
    const struct {
        int kept;  // -1: nothing kept
        Language expected;
        const char* logged;
        engine::LogType kind;
    } cases[] = {
        {-1, Language::English, nullptr, engine::LogType::Info},
        {static_cast<int>(Language::German), Language::German, "language: German, as chosen in an earlier run",
         engine::LogType::Info},
        {static_cast<int>(Language::Portuguese), Language::Portuguese, "as chosen in an earlier run",
         engine::LogType::Info},
        {99, Language::English, "The kept language 99 is not offered; keeping English", engine::LogType::Warning},
        {static_cast<int>(Language::Japanese), Language::English, "The kept language 22 is not offered",
         engine::LogType::Warning},
        {static_cast<int>(Language::Unknown), Language::English, "is not offered", engine::LogType::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        // The store is shared by the whole loop, so having nothing kept means deleting what may be
        // there already.
        if (c.kept == -1) engine::PlayerPrefs::DeleteKey(KEY);
        else engine::PlayerPrefs::SetInt(KEY, c.kept);
        // Cleared before Fresh, because the line checked below is logged while the manager is
        // being made.
        log.Clear();
        EXPECT_EQ(Fresh()->GetCurrentLanguage(), c.expected);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.kind, c.logged));
        } else {
            EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
        }
    }
    // Texts asked for first make the manager themselves, and read the kept language.
    engine::PlayerPrefs::SetInt(KEY, static_cast<int>(Language::German));
    // Fresh clears the static state and makes both managers; the two lines after it take them away
    // again, leaving the situation before anything has asked for a manager.
    Fresh();
    engine::Object::DestroyImmediate(Manager()->gameObject());
    engine::Object::DestroyImmediate(Orvane::Core::SaveLoadManager::Existing()->gameObject());
    // Without this the next check would prove nothing, as an existing manager could supply the
    // language.
    ASSERT_EQ(Orvane::Localization::LocalizationManager::Existing(), nullptr);
    // No test table is set up here, so key 106 is looked up in the shipped one. "Sprache" instead
    // of "Language" shows that the lookup itself brought up a manager in the kept German.
    EXPECT_EQ(Key(106, "Language").GetText(), "Sprache");
    EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::German);
}

TEST_F(ChosenLanguageTest, ALoadedProfilesLanguageStillWins) {
    Orvane::Core::DatabaseGeneral::Load()->saveScenes = false;
    engine::PlayerPrefs::SetInt(KEY, static_cast<int>(Language::German));
    ASSERT_EQ(Fresh()->GetCurrentLanguage(), Language::German);
    auto* saves = Orvane::Core::SaveLoadManager::Instance();
    // 14 is French, which differs from the kept German, so the check below can tell the two
    // sources apart.
    engine::PlayerPrefs::SetString("gamedata:00:localization", R"({"language":14})");
    saves->Load(0);
    EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::French);
    // A record that names no language keeps the one of before the load.
    Fresh();
    engine::PlayerPrefs::SetString("gamedata:00:localization", "{}");
    saves->Load(0);
    EXPECT_EQ(Manager()->GetCurrentLanguage(), Language::German);
    Orvane::Core::DatabaseGeneral::Load()->saveScenes = true;
}

}  // namespace
}  // namespace localization_test
