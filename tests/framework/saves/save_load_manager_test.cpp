// Tests of the save/load manager: key names, registration, saving (and what lands in the store,
// read with the sqlite3 tool), loading in order across frames, profiles and bad records.
#include "framework/saves/save_load_manager.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/assets/player_prefs.h"
#include "engine/core/scene.h"
#include "framework/saves/keys_data.h"
#include "tests/framework/saves/saves_fixtures.h"

namespace {

using namespace saves_fixtures;
using Orvane::Core::KeysData;
using Orvane::Core::NonSerializableException;
using Orvane::Core::RecordParseException;
using Orvane::Core::SaveLoadManager;
using Orvane::Core::SavesData;
using Orvane::Core::ScenesData;
using OnBadRecord = SaveLoadManager::OnBadRecord;

// The profile number is padded to two digits and never cut: 7 gives "07", 0 gives "00" and 123
// stays "123". The key list of a profile uses the same prefix, so all keys of one profile can be
// matched by it.
TEST(SaveKeys, ProfilesAppearWithAtLeastTwoDigits) {
    struct Case {
        int profile;
        const char* key;
        const char* expected;
    };
    for (const Case& c :
         {Case{7, "variables:global", "gamedata:07:variables:global"},
          Case{123, "variables:global", "gamedata:123:variables:global"},
          Case{0, "variables:global", "gamedata:00:variables:global"}, Case{3, "inventory", "gamedata:03:inventory"}})
        EXPECT_EQ(SaveLoadManager::GetKeyName(c.profile, c.key), c.expected);
    EXPECT_EQ(KeysData::GetKey(7), "gamedata:07:key-references");
    EXPECT_EQ(KeysData::GetKey(123), "gamedata:123:key-references");
}

TEST(SaveDates, TheDateTextIsSortableAndReadsBackToTheTick) {
    engine::DateTime now = engine::DateTime::Now();
    std::string text = SavesData::DateText(now);
    // Seven fractional digits are what lets the text carry a whole tick count. With fewer, the
    // comparison of Ticks() below would fail for most moments.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7})"))) << text;
    engine::DateTime back;
    ASSERT_TRUE(SavesData::ParseDate(text, back));
    EXPECT_EQ(back.Ticks(), now.Ticks());
    // Dates written by hand in the plain ISO form still read.
    ASSERT_TRUE(SavesData::ParseDate("2024-06-01T10:00:00", back));
    EXPECT_EQ(back, engine::DateTime(2024, 6, 1, 10, 0, 0));
    // Sorting as text works because the fields are zero-padded and run from year to fraction:
    // "09:59:59" comes before "10:00:00" at its first differing character.
    EXPECT_LT(SavesData::DateText(engine::DateTime(2024, 6, 1, 9, 59, 59)),
              SavesData::DateText(engine::DateTime(2024, 6, 1, 10, 0, 0)));
}

class SaveLoadManagerTest : public SavesTest {};

TEST_F(SaveLoadManagerTest, ASaveStoresCompactJsonUnderTheDocumentedKeys) {
    engine::SceneManager::RegisterScene("SavesLayoutMain", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("SavesLayoutExtra", [](engine::Scene&) {});
    SaveLoadManager::InitializeOnLoad();
    ASSERT_TRUE(engine.LoadSceneNow("SavesLayoutMain"));
    ASSERT_TRUE(engine.LoadSceneNow("SavesLayoutExtra", engine::LoadSceneMode::Additive));
    Participant* globals = AddParticipant("variables:global", 5);
    // The quotes in the label check that text is escaped in the stored JSON.
    globals->label = "five \"quoted\"";
    Step();

    Manager()->Save(0);
    Step();  // the frame's commit

    const fs::path db = Database();
    std::string profiles = StoredValue(db, "gamedata:profiles");
    std::smatch date;
    // The raw string needs the delimiter re because the pattern itself contains a closing
    // parenthesis followed by a quote, which would end a plain raw string early. The one capture
    // group takes the date.
    ASSERT_TRUE(
        std::regex_match(profiles, date, std::regex(R"re(\{"keys":\[0\],"values":\[\{"date":"([^"]+)"\}\]\})re")))
        << profiles;
    engine::DateTime saved;
    ASSERT_TRUE(SavesData::ParseDate(date[1].str(), saved));
    // The date is the time of the save, so it can't be compared exactly. A minute leaves room for
    // a slow machine.
    EXPECT_LT((engine::DateTime::Now() - saved).Duration().TotalSeconds(), 60.0);

    EXPECT_EQ(StoredValue(db, "gamedata:00:scenes-data"),
              R"({"mainScene":"SavesLayoutMain","additiveScenes":["SavesLayoutExtra"]})");
    EXPECT_EQ(StoredValue(db, "gamedata:00:variables:global"), R"({"value":5,"label":"five \"quoted\""})");
    EXPECT_EQ(StoredValue(db, "gamedata:00:key-references"),
              R"({"keys":["gamedata:00:scenes-data","gamedata:00:variables:global"]})");
    // Four keys are expected: the profile list, the scenes, the one participant and the key
    // references. The second count has no filter, so it also shows that the save leaves nothing
    // else in the store.
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM prefs WHERE key LIKE 'gamedata:%' AND kind = 'string'"), "4");
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM prefs"), "4");
}

TEST_F(SaveLoadManagerTest, TwoParticipantsWithOneNameTheLaterReplacesTheEarlier) {
    Participant* earlier = AddParticipant("hero", 1);
    Step();
    Participant* later = AddParticipant("hero", 2);
    Step();
    ASSERT_TRUE(Manager()->storage);
    // The second registration takes over the entry instead of adding one, so the name is still
    // held once and the save below asks one object for it.
    ASSERT_EQ(Manager()->storage->size(), 1u);
    EXPECT_EQ(Manager()->storage->front().target, later);

    earlier->value = 100;  // no longer asked
    Manager()->Save(1);
    Step();
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:hero"), R"({"value":2,"label":""})");
}

TEST_F(SaveLoadManagerTest, ManyParticipantsComingAndGoingKeepOneEntryPerNameInRegistrationOrder) {
    SetSaveScenes(false);
    std::vector<Participant*> all;
    for (int i = 0; i < 300; ++i) all.push_back(AddParticipant("p" + std::to_string(i), i));
    Step();
    // Destroys the 150 even-numbered participants and leaves p1, p3 and so on up to p299.
    for (int i = 0; i < 300; i += 2) engine::Object::Destroy(all[i]->gameObject());
    Step();
    // Registrations after the destroys: a new name, a destroyed one's name and a living one's.
    AddParticipant("fresh", 1000);
    AddParticipant("p10", 1010);
    AddParticipant("p11", 1011);
    Step();
    ASSERT_TRUE(Manager()->storage);
    std::vector<std::string> live;
    // Entries of destroyed participants may still stand in the list at this point, so they are
    // passed over here. Their target must not be used.
    for (const SaveLoadManager::Storage& entry : *Manager()->storage)
        if (!entry.IsGone()) live.push_back(entry.target->GetUniqueName());
    // 150 odd-numbered participants live on. "fresh" and the new p10 add two entries, while the
    // new p11 takes over a living one and adds none, which gives 152.
    ASSERT_EQ(live.size(), 152u);
    // The odd numbers keep their order, so p(2n+1) stands at index n: p11 at 5 and p299 at 149.
    // The new p10 comes last because its old entry was gone and could not be taken over.
    EXPECT_EQ(live[0], "p1");
    EXPECT_EQ(live[5], "p11");  // replaced where it stood
    EXPECT_EQ(live[149], "p299");
    EXPECT_EQ(live[150], "fresh");
    EXPECT_EQ(live[151], "p10");

    Manager()->Save(1);
    Step();
    // This time the size is taken without skipping dead entries: by the end of the save the list
    // holds living participants alone.
    EXPECT_EQ(Manager()->storage->size(), 152u);
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:p11"), R"({"value":1011,"label":""})");
    // The newcomer was handed the record its destroyed namesake left.
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:p10"), R"({"value":10,"label":""})");
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:p12"), R"({"value":12,"label":""})");
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:p299"), R"({"value":299,"label":""})");
}

TEST_F(SaveLoadManagerTest, AParticipantRenamedAfterRegisteringIsKnownByItsNewNameOnceSaved) {
    SetSaveScenes(false);
    Participant* renamed = AddParticipant("old", 1);
    AddParticipant("other", 2);
    Step();
    renamed->uniqueName = "hero";
    Manager()->Save(1);  // writes it under its name of now, and notices the change
    Step();
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:hero"), R"({"value":1,"label":""})");

    Participant* later = AddParticipant("hero", 3);
    Step();
    // Still two entries: the newcomer took the place of the renamed participant. That works
    // because the save had noted the new name; an entry still known as "old" would not have
    // matched "hero".
    ASSERT_EQ(Manager()->storage->size(), 2u);
    EXPECT_EQ(Manager()->storage->front().target, later);  // where the renamed one stood
    EXPECT_EQ(later->value, 1);  // handed the record saved under the name
    later->value = 3;
    renamed->value = 100;  // no longer asked
    Manager()->Save(1);
    Step();
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:hero"), R"({"value":3,"label":""})");
}

TEST_F(SaveLoadManagerTest, ADestroyedParticipantsLastRecordIsWrittenByLaterSaves) {
    SetSaveScenes(false);
    Participant* a = AddParticipant("a", 1);
    Participant* b = AddParticipant("b", 2);
    Step();
    Manager()->Save(1);
    // These values are set after the first save, so the stored 10 can only come from the state a
    // reports when it is destroyed, not from the record of that save.
    a->value = 10;
    b->value = 20;
    engine::Object::Destroy(a->gameObject());
    Step();  // a reports its last state as it goes
    b->value = 30;
    Manager()->Save(1);
    Step();

    // Only b is still registered. The record of a is written from the manager's kept data, not
    // from an entry in this list.
    EXPECT_EQ(Manager()->storage->size(), 1u);
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:a"), R"({"value":10,"label":""})");
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:b"), R"({"value":30,"label":""})");
}

TEST_F(SaveLoadManagerTest, RegistrationHandsOverTheKeptRecordElseTheStoredOneOnceAProfileIsLoaded) {
    SetSaveScenes(false);
    Participant* first = AddParticipant("kept", 7);
    Step();
    Manager()->Save(1);
    // Changes the store behind the manager's back. The kept record says 7 and the stored one now
    // says 99, so the value a newcomer receives shows which of the two was used.
    engine::PlayerPrefs::SetString("gamedata:01:kept", R"({"value":99})");
    engine::PlayerPrefs::SetString("gamedata:01:stored", R"({"value":42,"label":"from disk"})");

    // Before any load: the kept record of this run, else nothing.
    engine::Object::Destroy(first->gameObject());
    Participant* again = AddParticipant("kept", 0);
    Participant* stored = AddParticipant("stored", 0);
    Step();
    EXPECT_EQ(again->value, 7);
    // A record with the value 42 lies in the store, but no profile has been loaded yet, so it is
    // not handed out.
    EXPECT_EQ(stored->value, 0);

    // Once a profile is loaded, newcomers get the stored record of the active profile, unless
    // they only load with a full load.
    Manager()->Load(1);
    EXPECT_TRUE(SaveLoadManager::IsProfileLoaded());
    Participant* late = AddParticipant("stored", 0);
    Participant* limited = AddParticipant("kept", 0);
    // There is a record for this name as well, so the 0 below shows that the flag holds it back at
    // registration, not that data is lacking.
    limited->limitOnLoad = true;
    Trace().clear();
    Step();
    EXPECT_EQ(late->value, 42);
    EXPECT_EQ(late->label, "from disk");
    EXPECT_EQ(limited->value, 0);
    // The full trace is compared, so it also shows that registering hands over a record without a
    // reset before it and that the limited participant had no load call.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"load stored 42"}));
}

TEST_F(SaveLoadManagerTest, KeyReferencesMergeWithoutDuplicates) {
    KeysData keys;
    keys.Update(1, {"x", "y"});
    // Known keys keep their place and new ones follow in the order they are first met. From x, y
    // and the call's y, z, z, x, w come x, y, z, w, with the second z ignored.
    keys.Update(1, {"y", "z", "z", "x", "w"});
    EXPECT_EQ(keys.GetCurrentKeys(1).keys, (std::vector<std::string>{"x", "y", "z", "w"}));
    EXPECT_TRUE(keys.GetCurrentKeys(2).keys.empty());
    // The store stays the truth when someone else changes the list.
    engine::PlayerPrefs::SetString(KeysData::GetKey(1), R"({"keys":["other"]})");
    // The list is read from the store again before merging. Had a copy in memory been used, the
    // result would still contain y, z and w.
    keys.Update(1, {"x"});
    EXPECT_EQ(keys.GetCurrentKeys(1).keys, (std::vector<std::string>{"other", "x"}));
    engine::PlayerPrefs::DeleteKey(KeysData::GetKey(1));
    // An update with no keys still writes a list, so a profile that has been saved always has one
    // to read.
    keys.Update(1, {});
    EXPECT_EQ(engine::PlayerPrefs::GetString(KeysData::GetKey(1)), R"({"keys":[]})");
    // A damaged list is reported, naming its key, and replaced by the keys of the save.
    engine::PlayerPrefs::SetString(KeysData::GetKey(1), "{\"keys\": 3}");
    EXPECT_THROW(keys.GetCurrentKeys(1), Orvane::Core::RecordParseException);
    // Reading a damaged list throws, but an update logs the error and starts a new list. A save
    // can thus go on, at the price of forgetting the older keys.
    keys.Update(1, {"y"});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "gamedata:01:key-references"));
    EXPECT_EQ(keys.GetCurrentKeys(1).keys, (std::vector<std::string>{"y"}));
    // Deleting a profile whose list is damaged deletes nothing.
    engine::PlayerPrefs::SetString("y", "kept");
    engine::PlayerPrefs::SetString(KeysData::GetKey(1), "[");
    // The list is the only record of which keys belong to the profile. When it can't be read, the
    // deletion leaves both the keys and the list as they are.
    keys.Delete(1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("y"), "kept");
    EXPECT_EQ(engine::PlayerPrefs::GetString(KeysData::GetKey(1)), "[");
    keys.Update(1, {"y"});
    // Now that the list is readable again, the deletion removes the keys it names and then the
    // list itself. The key "y" shows that names are taken as they stand, with no profile prefix
    // added.
    keys.Delete(1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("y"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(KeysData::GetKey(1)));

    // Two saves of one profile with different participants.
    SetSaveScenes(false);
    Participant* a = AddParticipant("a", 1);
    Step();
    Manager()->Save(3);
    engine::Object::Destroy(a->gameObject());
    AddParticipant("b", 2);
    Step();
    Manager()->DeleteProfile(9);  // another profile: nothing of profile 3 changes
    Manager()->data.emplace();  // forget a's kept record: the second save writes b only
    Manager()->Save(3);
    Step();
    // The second save wrote b alone, yet the key of a stays listed, since its record is still in
    // the store and a later deletion of the profile has to find it.
    EXPECT_EQ(StoredValue(Database(), "gamedata:03:key-references"), R"({"keys":["gamedata:03:a","gamedata:03:b"]})");
}

TEST_F(SaveLoadManagerTest, DeletingTheActiveProfileDropsItsKeysRecordsAndRegistrationsButNotItsListEntry) {
    AddParticipant("a", 1);
    AddParticipant("b", 2);
    Step();
    Manager()->Save(2);
    // Saving makes a profile the active one, so profile 1 has to be saved last for the deletion
    // below to hit the active profile.
    Manager()->Save(1);
    Step();
    ASSERT_EQ(StoredValue(Database(), "gamedata:01:a"), R"({"value":1,"label":""})");

    Manager()->DeleteProfile(1);
    Step();
    EXPECT_EQ(Sqlite(Database(), "SELECT count(*) FROM prefs WHERE key LIKE 'gamedata:01:%'"), "0");
    // Profile 2 keeps its four keys: the scenes, a, b and the key references.
    EXPECT_EQ(Sqlite(Database(), "SELECT count(*) FROM prefs WHERE key LIKE 'gamedata:02:%'"), "4");
    EXPECT_TRUE(Manager()->storage->empty());
    EXPECT_TRUE(Manager()->data->empty());
    // The profile list is not touched by the deletion: both profiles are still counted, and
    // profile 1 still has its info although its keys are gone.
    EXPECT_EQ(Manager()->GetSavesCount(), 2);
    EXPECT_TRUE(Manager()->GetProfileInfo(1));
    EXPECT_FALSE(Manager()->GetProfileInfo(5));

    // Until participants register again, a save writes only the scenes (and the profile list).
    Manager()->Save(1);
    Step();
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:key-references"), R"({"keys":["gamedata:01:scenes-data"]})");
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:a"), "");
}

TEST_F(SaveLoadManagerTest, AfterADeleteParticipantsThatLiveForTheRunRegisterAgainOnTheNextFrame) {
    Participant* service = AddParticipant("service", 1);
    // Being kept across scene loads is what sets the service apart from "scene" here, and it
    // decides which of the two registers again after the deletion.
    engine::Object::DontDestroyOnLoad(service->gameObject());
    AddParticipant("scene", 2);
    Step();
    Manager()->Save(1);
    Step();

    Manager()->DeleteProfile(1);
    // The deletion has just emptied the registrations, so this save has nobody to ask. The check
    // below finds no record of the service in the store.
    Manager()->Save(1);  // the same frame: nothing is registered
    Step();
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:service"), "");

    service->value = 7;
    Manager()->Save(1);  // a frame later the service is back; the scene's object waits for its scene
    Step();
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:service"), R"({"value":7,"label":""})");
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:scene"), "");
}

TEST_F(SaveLoadManagerTest, DeletingAnotherProfileKeepsTheRegistrations) {
    AddParticipant("a", 1);
    Step();
    Manager()->Save(2);
    // Save(2) made profile 2 the active one. Without this switch the deletion would drop the
    // registrations too, as it does for the active profile.
    Manager()->SetCurrentProfile(1);
    Manager()->DeleteProfile(2);
    Step();
    EXPECT_EQ(Manager()->storage->size(), 1u);
    EXPECT_EQ(Sqlite(Database(), "SELECT count(*) FROM prefs WHERE key LIKE 'gamedata:02:%'"), "0");
}

TEST_F(SaveLoadManagerTest, LoadLastWithoutAnySaveDoesNotCallBack) {
    int calls = 0;
    Manager()->LoadLast([&] { ++calls; });
    // Several frames pass so that a callback arriving late would be noticed as well.
    Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(SaveLoadManager::IsLoading());
    EXPECT_FALSE(SaveLoadManager::IsProfileLoaded());
}

TEST_F(SaveLoadManagerTest, LoadLastLoadsTheStrictlyLatestProfile) {
    SetSaveScenes(false);
    // Profiles 2 and 3 hold the same moment, once with a fraction and once without, so they tie.
    // The date of profile 4 can't be parsed: it is left out of the comparison with a warning and
    // does not end the search.
    engine::PlayerPrefs::SetString(
        "gamedata:profiles",
        R"({"keys":[1,2,3,4],"values":[{"date":"2024-05-01T10:00:00.0000000"},)"
        R"({"date":"2024-06-01T10:00:00.0000000"},{"date":"2024-06-01T10:00:00"},{"date":"garbled"}]})");
    // Only profile 2 has a record for a, so the value 22 proves which profile was loaded.
    engine::PlayerPrefs::SetString("gamedata:02:a", R"({"value":22})");
    Participant* a = AddParticipant("a", 0);
    Step();
    EXPECT_EQ(Manager()->savesData->GetLastSave(), 2);  // 3 ties with 2, which is met first

    int calls = 0;
    Manager()->LoadLast([&] { ++calls; });
    // No frame has passed since the call. With saved scenes switched off the load is complete,
    // callback included, before LoadLast returns.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SaveLoadManager::LoadedProfile(), 2);
    EXPECT_EQ(SaveLoadManager::ActiveProfile(), 2);
    EXPECT_EQ(a->value, 22);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "profile 4"));

    // A new save is the latest, even within the same second.
    Manager()->Save(1);
    EXPECT_EQ(Manager()->savesData->GetLastSave(), 1);
    // Profile 3 is saved right after profile 1 and wins only if its date is strictly later. With
    // equal dates profile 1, which comes first in the list, would stay the latest.
    Manager()->Save(3);
    EXPECT_EQ(Manager()->savesData->GetLastSave(), 3);
}

TEST_F(SaveLoadManagerTest, ADamagedProfileListIsReportedAtStartUpAndTheNextSaveWritesAFreshOne) {
    // The date is a number where a text is expected, so the JSON is well formed but the list can't
    // be read as a whole.
    engine::PlayerPrefs::SetString("gamedata:profiles", R"({"keys":[1],"values":[{"date":7}]})");
    SaveLoadManager::InitializeOnLoad();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "gamedata:profiles"));
    EXPECT_EQ(Manager()->GetSavesCount(), 0);
    Manager()->Save(2);
    EXPECT_EQ(Manager()->GetSavesCount(), 1);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The old entry for profile 1 is gone and the list starts anew with 2.
    EXPECT_EQ(engine::PlayerPrefs::GetString("gamedata:profiles").rfind(R"({"keys":[2],"values":[{"date":")", 0), 0u);
}

TEST_F(SaveLoadManagerTest, TheActiveProfileChangesWithSavesLoadsAndSetCurrentProfile) {
    SetSaveScenes(false);
    std::vector<std::pair<int, int>> changes;
    Manager()->eventOnChangeProfile.AddListener([&](int previous, int next) { changes.emplace_back(previous, next); });
    Manager()->SetCurrentProfile(2);
    // Setting the profile that is already active raises no event, so the list below has three
    // changes for four calls.
    Manager()->SetCurrentProfile(2);
    Manager()->Save(5);
    // Nothing was ever saved to profile 6. Loading it makes it the active profile all the same.
    Manager()->Load(6);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 2}, {2, 5}, {5, 6}}));
    EXPECT_EQ(Manager()->GetCurrentProfile(), 6);
}

TEST_F(SaveLoadManagerTest, WithoutSavedScenesTheWholeLoadHappensInsideTheCall) {
    SetSaveScenes(false);
    Participant* a = AddParticipant("a", 3);
    Step();
    Manager()->Save(1);
    a->value = 9;
    std::vector<std::string> seen;
    Manager()->onLoad.AddListener([&](int profile) { seen.push_back("onLoad " + std::to_string(profile)); });
    Manager()->Load(1, [&] {
        seen.push_back("callback");
        // The loading state must already be over when the callback runs, and not only after Load
        // returns.
        EXPECT_FALSE(SaveLoadManager::IsLoading());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"onLoad 1", "callback"}));
    EXPECT_EQ(a->value, 3);
    EXPECT_FALSE(SaveLoadManager::IsLoading());
    EXPECT_TRUE(SaveLoadManager::IsProfileLoaded());
}

// Participants in scenes: "low", "high" and "normal" are created in that order, so only the
// priorities can put them in load order.
void BuildLevel(engine::Scene& scene) {
    struct Placement {
        const char* name;
        int priority;
    };
    // Creation order and load order differ on purpose. A load that ignored priorities would give
    // low, high, normal instead of high, normal, low.
    for (Placement s : {Placement{"low", SaveLoadManager::Low}, Placement{"high", SaveLoadManager::High},
                        Placement{"normal", SaveLoadManager::Normal}}) {
        auto* participant = engine::GameObject::CreateIn(&scene, s.name)->AddComponent<Participant>();
        participant->uniqueName = s.name;
        participant->priority = s.priority;
    }
}

TEST_F(SaveLoadManagerTest, ALoadRestoresTheScenesAFrameEachThenLoadsParticipantsByPriorityThenCallsBack) {
    engine::SceneManager::RegisterScene("SavesLevel", BuildLevel);
    engine::SceneManager::RegisterScene("SavesOverlayA", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("SavesOverlayB", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("SavesMenu", [](engine::Scene& scene) {
        auto* old = engine::GameObject::CreateIn(&scene, "menu")->AddComponent<Participant>();
        old->uniqueName = "menu";
    });
    SaveLoadManager::InitializeOnLoad();
    ASSERT_TRUE(engine.LoadSceneNow("SavesLevel"));
    ASSERT_TRUE(engine.LoadSceneNow("SavesOverlayA", engine::LoadSceneMode::Additive));
    ASSERT_TRUE(engine.LoadSceneNow("SavesOverlayB", engine::LoadSceneMode::Additive));
    Step();
    int v = 1;
    // Gives low 1, high 2 and normal 3. The numbers reappear in the expected trace and show that
    // each participant received its own record.
    for (const char* name : {"low", "high", "normal"})
        engine::GameObject::Find(name)->GetComponent<Participant>()->value = v++;
    Manager()->Save(4);
    Step();

    // Leaves the saved level, so the load has to bring its scenes back, and its participants are
    // newly created objects.
    ASSERT_TRUE(engine.LoadSceneNow("SavesMenu"));
    Step();
    ASSERT_EQ(Manager()->scenesData->mainScene, "SavesMenu");

    Trace().clear();
    engine::Connection watch =
        engine::SceneManager::sceneLoaded().AddListener([](engine::Scene* scene, engine::LoadSceneMode mode) {
            Trace().push_back(std::string("scene ") + scene->name() +
                              (mode == engine::LoadSceneMode::Single ? " single" : " additive"));
        });
    bool called = false;
    // The load starts inside a frame, so what happens within that frame can be told from what the
    // following frames do.
    StepCalling([&] {
        Manager()->Load(4, [&] {
            called = true;
            Trace().push_back("callback");
        });
    });
    Trace().push_back("end of frame 0");
    EXPECT_TRUE(SaveLoadManager::IsLoading());
    // Three frames finish the work: one for each of the two additive scenes and one for the
    // participants and the callback. The last two show that nothing comes after it.
    for (int frame = 1; frame <= 5; ++frame) {
        Step();
        Trace().push_back("end of frame " + std::to_string(frame));
    }
    // The main scene loads in the frame of the call, and participants wait until the last scene is
    // there. Each one is reset and loaded before the next has its turn, so a participant of lower
    // priority can rely on the restored state of a higher one.
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "scene SavesLevel single", "end of frame 0", "scene SavesOverlayA additive",
                           "end of frame 1", "scene SavesOverlayB additive", "end of frame 2", "reset high",
                           "load high 2", "reset normal", "load normal 3", "reset low", "load low 1", "callback",
                           "end of frame 3", "end of frame 4", "end of frame 5"}));
    EXPECT_TRUE(called);
    EXPECT_FALSE(SaveLoadManager::IsLoading());
    EXPECT_EQ(Manager()->scenesData->mainScene, "SavesLevel");
    EXPECT_EQ(Manager()->scenesData->additiveScenes, (std::vector<std::string>{"SavesOverlayA", "SavesOverlayB"}));
    // The menu's participant went during the first load, before any profile was loaded: not kept.
    EXPECT_FALSE(Manager()->data->Contains("menu"));
    engine::SceneManager::sceneLoaded().RemoveListener(watch);
    EXPECT_EQ(engine::GameObject::Find("high")->GetComponent<Participant>()->value, 2);
}

TEST_F(SaveLoadManagerTest, ARecordOfAClassNotMarkedSerializableStopsTheSaveBeforeAnyRecordIsWritten) {
    AddParticipant("fine", 1);
    Participant* bad = AddParticipant("bad", 2);
    bad->unmarked = true;
    // A participant that returns no record is not an error. It is registered here so that the good
    // save below has one to skip.
    AddParticipant("nothing", 3)->saveNothing = true;
    Step();
    try {
        Manager()->Save(3);
        FAIL() << "the save went through";
    } catch (const NonSerializableException& e) {
        std::string message = e.what();
        EXPECT_EQ(message.rfind("Unable to serialize: saves_fixtures.UnmarkedRecord. ", 0), 0u) << message;
        EXPECT_NE(message.find("Mark the class serializable"), std::string::npos) << message;
    }
    Step();
    // Even "fine", registered before the bad one, has no record in the store. The error stops the
    // save before its first record is written, so no half-written profile is left behind.
    EXPECT_EQ(Sqlite(Database(), "SELECT count(*) FROM prefs WHERE key LIKE 'gamedata:03:%'"), "0");
    // The profile list, by contrast, was written before the error came up, so its key is there.
    EXPECT_EQ(Sqlite(Database(), "SELECT count(*) FROM prefs WHERE key = 'gamedata:profiles'"), "1");

    // A participant with nothing to save is skipped, and once the bad one is fixed all is well.
    bad->unmarked = false;
    Manager()->Save(3);
    Step();
    EXPECT_EQ(StoredValue(Database(), "gamedata:03:nothing"), "");
    EXPECT_EQ(StoredValue(Database(), "gamedata:03:bad"), R"({"value":2,"label":""})");
}

TEST_F(SaveLoadManagerTest, AStoredTextThatIsNotARecordFailsTheLoadForItsCaller) {
    SetSaveScenes(false);
    Participant* a = AddParticipant("a", 5);
    Step();
    // In turn: no JSON at all, an array instead of an object, a text for a number, a bare null,
    // and a fraction for a whole number. All must end in the same exception.
    for (const char* text : {"not json", "[1, 2]", R"({"value": "five"})", "null", R"({"value": 1.5})"}) {
        SCOPED_TRACE(text);
        engine::PlayerPrefs::SetString("gamedata:02:a", text);
        bool called = false;
        try {
            Manager()->Load(2, [&] { called = true; });
            // Notes the failure without leaving the test, so the remaining texts are still tried.
            ADD_FAILURE() << "the load went through";
        } catch (const RecordParseException& e) {
            EXPECT_EQ(e.key(), "gamedata:02:a");
            EXPECT_NE(std::string(e.what()).find("gamedata:02:a"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(called);
        EXPECT_FALSE(SaveLoadManager::IsLoading());
        // A failed load must not count as loaded, or participants registering later would be
        // handed records of this profile.
        EXPECT_FALSE(SaveLoadManager::IsProfileLoaded());
        // LoadItem is where it starts.
        EXPECT_THROW(Manager()->LoadItem(a, 2), RecordParseException);
    }
}

TEST_F(SaveLoadManagerTest, ScriptedLoadsAndRegistrationsLogABadRecordNamingItsKeyAndGoOn) {
    SetSaveScenes(false);
    Participant* a = AddParticipant("a", 5);
    Participant* b = AddParticipant("b", 6);
    Step();
    Manager()->Save(2);
    engine::PlayerPrefs::SetString("gamedata:02:a", "{broken");
    // Both values differ from the saved ones and from the reset value 0, so the results show
    // whether a participant was left alone, reset or loaded.
    a->value = 50;
    b->value = 60;

    bool called = false;
    Manager()->Load(
        2, [&] { called = true; }, OnBadRecord::LogAndSkip);
    EXPECT_TRUE(called);
    EXPECT_EQ(a->value, 0);  // reset, nothing loaded
    EXPECT_EQ(b->value, 6);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "gamedata:02:a"));

    // A participant that registers after the load meets the same text: logged, and it goes on.
    log.Clear();
    Participant* late = AddParticipant("a", 8);
    Step();
    // Registration does not reset, so this one keeps its 8. The earlier a ended at 0 because a
    // full load resets a participant before reading its record.
    EXPECT_EQ(late->value, 8);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "gamedata:02:a"));
}

TEST_F(SaveLoadManagerTest, BadSavedScenesAreLoggedByAScriptedLoadAndEndALoadForOtherCallersWithoutLeavingItLoading) {
    Participant* a = AddParticipant("a", 5);
    Step();
    Manager()->Save(2);
    a->value = 1;
    // A number stands where the scene name should be, so the scenes can't be restored, while the
    // record of a stays readable.
    engine::PlayerPrefs::SetString("gamedata:02:scenes-data", R"({"mainScene": 3})");

    bool called = false;
    Manager()->Load(
        2, [&] { called = true; }, OnBadRecord::LogAndSkip);
    // The scripted load gives up on the scenes alone: it goes on with the participants, which
    // brings a back from 1 to 5, and calls back.
    EXPECT_TRUE(called);
    EXPECT_EQ(a->value, 5);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "gamedata:02:scenes-data"));

    // Without the last argument the same text throws to the caller. The loading state must be
    // cleared on that way out too, or the manager would seem busy forever.
    EXPECT_THROW(Manager()->Load(2), RecordParseException);
    EXPECT_FALSE(SaveLoadManager::IsLoading());
}

TEST_F(SaveLoadManagerTest, AFailureAfterTheScenesLoadedEndsTheRoutineWithAnErrorAndTheLoadIsOver) {
    engine::SceneManager::RegisterScene("SavesFailLevel", [](engine::Scene&) {});
    SaveLoadManager::InitializeOnLoad();
    ASSERT_TRUE(engine.LoadSceneNow("SavesFailLevel"));
    // The participant has to outlive the scene change in the load, as the empty level would not
    // create another one to meet the broken record.
    engine::Object::DontDestroyOnLoad(AddParticipant("a", 5)->gameObject());
    Step();
    Manager()->Save(2);
    engine::PlayerPrefs::SetString("gamedata:02:a", "{broken");
    bool called = false;
    StepCalling([&] { Manager()->Load(2, [&] { called = true; }); });
    // Load has returned without an error, since the scene comes first and the record is read in a
    // later frame. By then no caller is left to catch an exception, so the failure has to show up
    // in the log.
    EXPECT_TRUE(SaveLoadManager::IsLoading());
    Step(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(SaveLoadManager::IsLoading());
    bool reported = false;
    for (const auto& entry : log.Entries())
        reported |= entry.type >= engine::LogType::Error && entry.message.find("gamedata:02:a") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(SaveLoadManagerTest, DuringALoadDestroyedParticipantsAreKeptOnlyWhenTheLoadedProfileIsTheActiveOneAgain) {
    engine::SceneManager::RegisterScene("SavesKeepA", [](engine::Scene& scene) {
        engine::GameObject::CreateIn(&scene, "x")->AddComponent<Participant>()->uniqueName = "x";
    });
    SaveLoadManager::InitializeOnLoad();
    ASSERT_TRUE(engine.LoadSceneNow("SavesKeepA"));
    Step();
    Manager()->Save(1);
    Step();

    // Reloading the scene destroys x while no profile counts as loaded yet, so its last record is
    // not kept.
    StepCalling([&] { Manager()->Load(1); });
    Step(2);
    ASSERT_TRUE(SaveLoadManager::IsProfileLoaded());
    EXPECT_FALSE(Manager()->data->Contains("x"));  // the first load dropped it
    // A second load of the profile: a profile is loaded and it is the active one.
    StepCalling([&] { Manager()->Load(1); });
    Step(2);
    EXPECT_TRUE(Manager()->data->Contains("x"));
}

TEST_F(SaveLoadManagerTest, TheManagerExistsFromStartUpAndFollowsTheLoadedScenes) {
    engine::SceneManager::RegisterScene("SavesFollowMain", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("SavesFollowB", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("SavesFollowC", [](engine::Scene&) {});
    SaveLoadManager::InitializeOnLoad();
    SaveLoadManager* manager = SaveLoadManager::Existing();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name, "Orvane.Core.SaveLoadManager(singleton)");
    // The manager lives in the persistent scene, so the single load at the end of this test leaves
    // it alive.
    EXPECT_TRUE(manager->gameObject()->scene()->isPersistent());

    ASSERT_TRUE(engine.LoadSceneNow("SavesFollowMain"));
    ASSERT_TRUE(engine.LoadSceneNow("SavesFollowB", engine::LoadSceneMode::Additive));
    ASSERT_TRUE(engine.LoadSceneNow("SavesFollowC", engine::LoadSceneMode::Additive));
    // The same scene is loaded a second time on purpose: the list holds one entry per loaded
    // scene, not per name.
    ASSERT_TRUE(engine.LoadSceneNow("SavesFollowB", engine::LoadSceneMode::Additive));
    EXPECT_EQ(manager->scenesData->mainScene, "SavesFollowMain");
    EXPECT_EQ(manager->scenesData->additiveScenes,
              (std::vector<std::string>{"SavesFollowB", "SavesFollowC", "SavesFollowB"}));
    // One of the two is unloaded, and one entry goes with it, the first of that name: B, C, B
    // becomes C, B. Removing by name throughout would lose a scene that is still loaded.
    engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetSceneByName("SavesFollowB"));
    Step();
    EXPECT_EQ(manager->scenesData->additiveScenes, (std::vector<std::string>{"SavesFollowC", "SavesFollowB"}));
    // A single load replaces all the others, so it sets the main scene and empties the additive
    // list.
    ASSERT_TRUE(engine.LoadSceneNow("SavesFollowC"));
    EXPECT_EQ(manager->scenesData->mainScene, "SavesFollowC");
    EXPECT_TRUE(manager->scenesData->additiveScenes.empty());
    EXPECT_EQ(SaveLoadManager::Instance(), manager);
}

TEST_F(SaveLoadManagerTest, AManagerPlacedInASceneWorksWithoutTheCreationStep) {
    // InitializeOnLoad is not called here. The component registers itself as the instance, and
    // participants and saves find it without a second manager being made.
    auto* placed = engine::GameObject::Create("Saves")->AddComponent<SaveLoadManager>();
    AddParticipant("a", 4);
    Step();
    EXPECT_EQ(SaveLoadManager::Instance(), placed);
    placed->Save(1);
    Step();
    EXPECT_EQ(StoredValue(Database(), "gamedata:01:a"), R"({"value":4,"label":""})");
    EXPECT_EQ(placed->GetSavesCount(), 1);
}

}  // namespace
