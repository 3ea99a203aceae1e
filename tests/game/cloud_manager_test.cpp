// Tests of CloudManager: its rows against the game's variables database, the names of its
// operations, both directions of the copy, the bulk copies and their failure, the upload, the
// start-up order with the client, and a save that survives into the next run.
#include "game/cloud_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/value.h"
#include "framework/variables/database_variables.h"
#include "framework/variables/global_variables_manager.h"
#include "game/save_ok.h"
#include "tests/game/services_fixture.h"

namespace {

using namespace services_test;
using Orvane::Variables::DataType;
using Orvane::Variables::VariablesManager;

// A client that records what it is asked and completes nothing by itself.
class RecordingClient : public ICloudSaveClient {
public:
    // The three flags become digits in argument order, so Initialize(true, true, true) is recorded
    // as "Initialize 111", the string the start-up test compares with.
    void Initialize(bool activate, bool autoSignIn, bool autoLoad) override {
        calls.push_back(std::string("Initialize ") + (activate ? "1" : "0") + (autoSignIn ? "1" : "0") +
                        (autoLoad ? "1" : "0"));
    }
    // Both state queries answer true from the start, while the completion events fire only when a
    // test invokes them. The test, not this client, decides when a request is seen as finished.
    bool IsInitialized() const override { return true; }
    bool IsSignedIn() const override { return true; }
    void SignIn() override { calls.push_back("SignIn"); }
    void Load() override { calls.push_back("Load"); }
    void Save() override { calls.push_back("Save"); }
    // Declaring a key again replaces its recorded kind and sign rule but leaves its value alone,
    // because emplace does nothing for a key that is present. Declarations do not go into calls,
    // so comparisons of that log see service requests alone.
    void DeclareInt(std::string_view key, int value, CloudVariableKind kind, bool allowNegative,
                    CloudMerge = CloudMerge::Newest) override {
        declared[std::string(key)] = {kind, allowNegative};
        values.emplace(std::string(key), value);
    }
    bool IsDeclared(std::string_view key) const override { return declared.count(std::string(key)) != 0; }
    // A key that was neither declared nor set reads as 0, the same answer the local client gives
    // for an unknown key.
    int GetInt(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? 0 : it->second;
    }
    // Stores the number as it comes, whatever kind the key was declared with. The truncation test
    // below expects a currency of 0 for -3.7, so it runs on the default client and not on this
    // one.
    void SetInt(std::string_view key, int value) override { values[std::string(key)] = value; }

    std::vector<std::string> calls;
    // For each key, its kind and whether negative values are allowed.
    std::map<std::string, std::pair<CloudVariableKind, bool>> declared;
    std::map<std::string, int> values;
};

class CloudManagerTest : public ServicesTest {
protected:
    // Tests that use a RecordingClient install it before they create the manager, so the manager's
    // start-up requests land in that client's log.
    CloudManager* MakeManager() { return engine::GameObject::Create("Cloud")->AddComponent<CloudManager>(); }

    // The test keeps its own shared_ptr to the installed client, so it can read the records and
    // fire the completion events by hand.
    std::shared_ptr<RecordingClient> UseRecordingClient() {
        auto client = std::make_shared<RecordingClient>();
        CloudSaveClient::Use(client);
        return client;
    }

    // Every synchronised global set to a value of its own, far from the defaults.
    static void SetEveryGlobal(const std::function<float(int)>& value) {
        // The value is computed from the row index, so a check can work out what a row must hold:
        // row 3 gets 5003 from the callback 5000 + row, and 3.75 from row + 0.75.
        for (int row = 0; row < CloudManager::ROW_COUNT; ++row)
            VariablesManager::SetGlobal(CloudManager::ROWS[row].global, value(row));
    }
};

// ---- the table -----------------------------------------------------------------------------

TEST_F(CloudManagerTest, EveryRowNamesANumberGlobalOfTheDatabaseWithTheSameDefault) {
    auto* database = Orvane::Variables::DatabaseVariables::Load();
    std::map<std::string, float> defaults;
    // Only Number globals enter the map, so a row that names a text global fails the lookup below
    // just as a row with an unknown name does.
    for (const auto& entry : database->variables.references)
        if (entry.variable.dataType() == DataType::Number) defaults[entry.variable.name] = entry.variable.varNum.value;

    // Sets drop duplicates: two rows sharing a cloud key or a global would bring a count below
    // 168.
    std::set<std::string> keys, globals;
    for (const CloudManager::Row& row : CloudManager::ROWS) {
        SCOPED_TRACE(row.cloudKey);
        // This has to be an ASSERT placed before the next line. Indexing the map with a missing
        // name would insert it with 0, and a row whose default is 0 would then pass.
        ASSERT_TRUE(defaults.count(row.global)) << "no Number global \"" << row.global << "\" in the database";
        EXPECT_EQ(defaults[row.global], static_cast<float>(row.defaultValue));
        keys.insert(row.cloudKey);
        globals.insert(row.global);
    }
    EXPECT_EQ(keys.size(), 168u);
    EXPECT_EQ(globals.size(), 168u);
    // SaveOK is declared besides the rows, which is why a client ends up with 169 variables for
    // 168 rows.
    EXPECT_FALSE(keys.count(CloudManager::SAVE_OK_KEY));

    // The four globals whose older data read one name and wrote another: the database's own.
    for (const char* written : {"Dammage-Sheriff", "Scout_Female-Unlock", "Tank-USA-Unlock", "Militarry-Female-Amelio"})
        EXPECT_TRUE(globals.count(written)) << written;
    for (const char* read : {"Dammage-sheriff", "Scout_Female", "Tank_USA-Unlock", "Military-Female-Amelio"})
        EXPECT_FALSE(globals.count(read)) << read;
}

TEST_F(CloudManagerTest, DeclaresTheCloudVariablesWithTheirDefaultsAndKinds) {
    auto client = UseRecordingClient();
    // Asking for the client is what declares the variables: no manager exists in this test, so
    // this call has to come before the counts and look-ups below.
    ASSERT_EQ(CloudManager::Client(), client.get());
    EXPECT_EQ(client->declared.size(), 169u);
    // Key, default, kind, and whether negatives are allowed. UnlockMap2 and UnlockMap3 are latest
    // values that accept negatives, while UnlockMap4 and UnlockMap56 are currencies, so the kind
    // cannot be told from the name.
    const std::vector<std::tuple<std::string, int, CloudVariableKind, bool>> expected = {
        {"SaveOK", 0, CloudVariableKind::Currency, false},
        {"Language", 1, CloudVariableKind::Currency, false},
        {"Bank", 1000, CloudVariableKind::Currency, false},
        {"NmeLife", 150, CloudVariableKind::Currency, false},
        {"UnlockMap2", 0, CloudVariableKind::LatestValue, true},
        {"UnlockMap3", 0, CloudVariableKind::LatestValue, true},
        {"UnlockMap4", 0, CloudVariableKind::Currency, false},
        {"UnlockMap56", 0, CloudVariableKind::Currency, false},
        {"ItemRepair", 2, CloudVariableKind::Currency, false},
    };
    for (const auto& [key, value, kind, allowNegative] : expected) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(client->IsDeclared(key));
        EXPECT_EQ(client->GetInt(key), value);
        EXPECT_EQ(client->declared[key].first, kind);
        EXPECT_EQ(client->declared[key].second, allowNegative);
    }
    // Declared once per client, however often it is asked for.
    client->values["Bank"] = 5;
    CloudManager::Client();
    EXPECT_EQ(client->GetInt("Bank"), 5);
}

TEST_F(CloudManagerTest, OperationsAreNamedAfterTheRowsAndCallableByName) {
    const engine::TypeInfo& type = CloudManager::StaticType();
    // The names are looked up as exact strings, irregular spellings included:
    // SetGhilieSuitAmelioGC stands beside GetGhillieSuitAmelioGC, and Bank has SetBankGC where
    // Money has SetMoneyToGC. Making one of them regular breaks whoever calls it by name.
    for (const char* name : {"SaveToCloud",
                             "LoadToGC",
                             "Save",
                             "SetLanguageToGC",
                             "SetTotalKillToGC",
                             "SetMoneyBaseToGC",
                             "SetMoneyToGC",
                             "SetMoneyNmeToGC",
                             "SetBankGC",
                             "GetBankGC",
                             "SetBankToCloud",
                             "SetGhilieSuitAmelioGC",
                             "GetGhillieSuitAmelioGC",
                             "SetGhillieSuitAmelioToCloud",
                             "SetDmgBaseGhilieSuitGC",
                             "GetDmgBaseGhillieSuitGC",
                             "GetDammageTankUsaGC",
                             "SetDammageTankUsaGC",
                             "SetTankUsaUnlockToCloud",
                             "GetUnlockMap2GC",
                             "SetUnlockMap56GC",
                             "SetUnlockMap30ToCloud",
                             "SetItemRepairGC",
                             "GetItemRepairGC"})
        EXPECT_NE(type.FindMethod(name), nullptr) << name;
    // Near misses that must stay unknown: the regular spelling of an irregular name, a different
    // letter case (USA for Usa), and the numbers 1 and 57, just outside the 2 and 56 found above.
    for (const char* name : {"SetLanguageGC", "SetBankToGC", "SetGhillieSuitAmelioGC", "SetDmgBaseGhillieSuitGC",
                             "GetDammageTankUSAGC", "SetTankUSAUnlockToCloud", "SetUnlockMap1GC", "SetUnlockMap57GC"})
        EXPECT_EQ(type.FindMethod(name), nullptr) << name;

    int getters = 0, toCloud = 0;
    for (const auto& [name, method] : type.Methods()) {
        // The length checks ask for at least one character between prefix and suffix, and they run
        // before compare. Without the second one, a three-letter name "Set" would make size() - 7
        // wrap around and compare would throw.
        if (name.rfind("Get", 0) == 0 && name.size() > 5 && name.compare(name.size() - 2, 2, "GC") == 0) ++getters;
        if (name.rfind("Set", 0) == 0 && name.size() > 10 && name.compare(name.size() - 7, 7, "ToCloud") == 0)
            ++toCloud;
    }
    EXPECT_EQ(getters, 168);
    EXPECT_EQ(toCloud, 168);
    // 3 x 168 + 4 = 508. The operations that copy from the cloud to a global end in either GC or
    // ToGC and are not counted above, so this total is what pins their number.
    EXPECT_EQ(type.Methods().size(), 3u * 168u + 4u);  // and SaveToCloud, LoadToGC, Save, LoadNewest

    auto client = UseRecordingClient();
    CloudManager* manager = MakeManager();
    // The same row is spelled three ways here: the global "Dammage-Tank_USA", the cloud key
    // "DammageTankUSA" and the method with TankUsa. Seeing 77 arrive shows that the name is bound
    // to the right row. The operation takes no argument, so an empty Value is passed.
    VariablesManager::SetGlobal("Dammage-Tank_USA", 77.0f);
    type.FindMethod("SetDammageTankUsaToCloud")->invoke(*manager, engine::Value());
    EXPECT_EQ(client->GetInt("DammageTankUSA"), 77);
    // The opposite direction, again across two spellings: the cloud's GhillieSuitAmelio has to
    // reach the global Ghilie-Suit-Amelio.
    client->values["GhillieSuitAmelio"] = 3;
    type.FindMethod("SetGhilieSuitAmelioGC")->invoke(*manager, engine::Value());
    EXPECT_EQ(VariablesManager::GetGlobal("Ghilie-Suit-Amelio").Get<float>(), 3.0f);
}

// ---- one row --------------------------------------------------------------------------------

TEST_F(CloudManagerTest, FrameworkValuesGoToTheCloudTruncatedTowardZero) {
    CloudManager* manager = MakeManager();
    struct Case {
        float value;
        int money;  // a currency: never below zero
        int unlockMap2;  // a latest value: negative values stay
    };
    // -3.7 is cut to -3, which the latest value keeps and the currency raises to 0; rounding down
    // would give -4. 1e12 does not fit an int and ends at the largest one, 2147483647. That limit
    // has to be applied before the conversion, since casting an out-of-range float to int is
    // undefined in C++.
    for (const Case& c : std::vector<Case>{
             {12.9f, 12, 12}, {-0.5f, 0, 0}, {7.0f, 7, 7}, {-3.7f, 0, -3}, {1e12f, 2147483647, 2147483647}}) {
        SCOPED_TRACE(c.value);
        VariablesManager::SetGlobal("Money", c.value);
        VariablesManager::SetGlobal("Unlock-Map2", c.value);
        // Reading the global gives the float untouched, 12.9 and not 12: the cut happens on the
        // way to the cloud.
        EXPECT_EQ(manager->GetMoneyGC(), c.value);
        manager->SetMoneyToCloud();
        manager->SetUnlockMap2ToCloud();
        EXPECT_EQ(CloudManager::CloudValue("Money"), c.money);
        EXPECT_EQ(CloudManager::CloudValue("UnlockMap2"), c.unlockMap2);
    }
    // NaN compares false with every bound, so range checks alone would let it through to the cast;
    // it needs a result of its own, 0.
    EXPECT_EQ(CloudManager::ToCloudInteger(std::nanf("")), 0);
}

TEST_F(CloudManagerTest, ACloudMoneyOf250BecomesTheGlobal250WithOneChangeEvent) {
    CloudManager* manager = MakeManager();
    CloudManager::Client()->SetInt("Money", 250);
    int events = 0;
    // The listener is added after the cloud value is set and before the copy, and for the name
    // Money alone, so the count of 1 belongs to the copy.
    VariablesManager::events.SetOnChangeGlobal(
        manager, [&](const std::string&) { ++events; }, "Money");

    manager->SetMoneyToGC();
    const engine::Value money = VariablesManager::GetGlobal("Money");
    // The cloud holds an int, but the global must still hold a float afterwards. The kind is
    // checked first because Get<float> on another kind may not give a usable answer.
    ASSERT_TRUE(money.Is(engine::Value::Kind::Float));
    EXPECT_EQ(money.Get<float>(), 250.0f);
    EXPECT_EQ(events, 1);
}

// ---- bulk copies ----------------------------------------------------------------------------

TEST_F(CloudManagerTest, BeforeAnyCloudDataLoadToGCSetsEveryGlobalToItsDefault) {
    CloudManager* manager = MakeManager();
    bool loaded = false, success = false;
    // The listener has to be in place before the frames run, because the automatic load completes
    // within them.
    CloudManager::Client()->onCloudLoadComplete.AddListener(manager, "test", [&](bool ok) {
        loaded = true;
        success = ok;
    });
    // A row that LoadToGC skipped would keep its marker, 5007 for row 7, and show up in the
    // comparison with the defaults.
    SetEveryGlobal([](int row) { return 5000.0f + static_cast<float>(row); });
    Step(4);  // initialise, then load an empty cloud
    ASSERT_TRUE(loaded);
    // An empty cloud counts as a successful load. The client then still holds the declared
    // defaults, and those are the values LoadToGC copies.
    EXPECT_TRUE(success);

    manager->LoadToGC();
    for (const CloudManager::Row& row : CloudManager::ROWS)
        EXPECT_EQ(VariablesManager::GetGlobal(row.global).Get<float>(), static_cast<float>(row.defaultValue))
            << row.global;
    EXPECT_EQ(VariablesManager::GetGlobal("Bank").Get<float>(), 1000.0f);
    EXPECT_EQ(VariablesManager::GetGlobal("MoneyBase").Get<float>(), 100.0f);
    EXPECT_EQ(VariablesManager::GetGlobal("NmeLife").Get<float>(), 150.0f);
}

TEST_F(CloudManagerTest, SaveToCloudCopiesEveryRowWithoutUploading) {
    auto client = UseRecordingClient();
    CloudManager* manager = MakeManager();
    // The fraction tells truncation from rounding: row 10 holds 10.75 and must arrive as 10, where
    // rounding would give 11.
    SetEveryGlobal([](int row) { return static_cast<float>(row) + 0.75f; });
    manager->SaveToCloud();
    for (int row = 0; row < CloudManager::ROW_COUNT; ++row)
        EXPECT_EQ(client->GetInt(CloudManager::ROWS[row].cloudKey), row) << CloudManager::ROWS[row].cloudKey;
    // SaveToCloud changes only the values held by the client. Uploading them is a separate
    // request, made by Save.
    EXPECT_EQ(std::count(client->calls.begin(), client->calls.end(), "Save"), 0);
}

// A database with every synchronised global but one changed: missing, or holding text.
TEST_F(CloudManagerTest, ABadGlobalStopsTheCopyToTheCloudAtItsRow) {
    constexpr int BAD_ROW = CloudManager::ROW_DammageBiker;
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "text");
        engine::Engine run;  // a fresh globals service for each database
        auto database = engine::MakeObject<Orvane::Variables::DatabaseVariables>();
        for (int row = 0; row < CloudManager::ROW_COUNT; ++row) {
            Orvane::Variables::SOVariable entry;
            // Leaving the entry out makes the global missing; the branch below keeps it but gives
            // it text instead of a number.
            if (row == BAD_ROW && missing) continue;
            if (row == BAD_ROW)
                entry.variable =
                    Orvane::Variables::Variable(CloudManager::ROWS[row].global, DataType::String, "lots", true);
            else
                entry.variable =
                    Orvane::Variables::Variable(CloudManager::ROWS[row].global, DataType::Number, 900.0f, true);
            database->variables.references.push_back(std::move(entry));
        }
        // The altered database is registered before the manager is created and before a global is
        // read in this engine, so the globals come from these entries.
        engine::AssetRegistry::Register("Resources/Orvane/Databases/DatabaseVariables.asset.json", database);

        auto client = std::make_shared<RecordingClient>();
        CloudSaveClient::Use(client);
        CloudManager* manager = engine::GameObject::Create("Cloud")->AddComponent<CloudManager>();
        // A missing global and one that holds text end alike: neither yields a number, and the
        // cast throws.
        EXPECT_THROW(manager->SaveToCloud(), engine::InvalidCastError);
        for (int row = 0; row < CloudManager::ROW_COUNT; ++row) {
            const CloudManager::Row& r = CloudManager::ROWS[row];
            // The copy runs in table order and is not rolled back. Rows before the bad one have
            // already put 900 into the client; the bad row and those after it still show their
            // declared defaults.
            EXPECT_EQ(client->GetInt(r.cloudKey), row < BAD_ROW ? 900 : r.defaultValue) << r.cloudKey;
        }

        // The other way a missing global is skipped and the copy goes on; text cannot take a number.
        client->values["ItemRepair"] = 5;
        if (missing) {
            EXPECT_NO_THROW(manager->LoadToGC());
            EXPECT_EQ(VariablesManager::GetGlobal("ItemRepair").Get<float>(), 5.0f);
        } else {
            EXPECT_THROW(manager->LoadToGC(), engine::InvalidCastError);
        }
        // Drops the altered database, so that it is not picked up by whatever runs after this
        // pass.
        engine::AssetRegistry::ClearCache();
    }
}

// ---- service operations and lifecycle -------------------------------------------------------

TEST_F(CloudManagerTest, SaveSetsSaveOkUploadsAndLogsSaved) {
    auto client = UseRecordingClient();
    CloudManager* manager = MakeManager();
    EXPECT_EQ(client->GetInt("SaveOK"), 0);
    manager->Save();
    EXPECT_EQ(client->GetInt("SaveOK"), 1);
    // No frame has run, so there is no Initialize in the log: Save sets the SaveOK flag and asks
    // for exactly one upload.
    EXPECT_EQ(client->calls, (std::vector<std::string>{"Save"}));
    // "saved" follows the write, not the request.
    EXPECT_EQ(log.Messages(engine::LogType::Info), (std::vector<std::string>{}));
    // A failed write gives a warning and no "saved". It does not end the listening either, since
    // the success reported next is still logged.
    client->onCloudSaveComplete.Invoke(false);
    EXPECT_EQ(log.Messages(engine::LogType::Info), (std::vector<std::string>{}));
    EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), 1u);
    client->onCloudSaveComplete.Invoke(true);
    EXPECT_EQ(log.Messages(engine::LogType::Info), (std::vector<std::string>{"saved"}));
}

TEST_F(CloudManagerTest, InitialisesBeforeTheFirstFrameAndLoadsOnceInitialised) {
    auto client = UseRecordingClient();
    CloudManager* manager = MakeManager();
    // Creating the manager asks for nothing yet; the request comes with the first frame.
    EXPECT_TRUE(client->calls.empty());
    Step();
    EXPECT_EQ(client->calls, (std::vector<std::string>{"Initialize 111"}));

    client->onInitializeComplete.Invoke();
    EXPECT_EQ(client->calls, (std::vector<std::string>{"Initialize 111", "Load"}));
    // It stopped listening: a second notification asks for nothing.
    client->onInitializeComplete.Invoke();
    // A completed load starts no further request, so the log stays at the two entries Initialize
    // and Load.
    client->onCloudLoadComplete.Invoke(true);
    EXPECT_EQ(client->calls.size(), 2u);

    // The four fields follow the cloud every frame.
    client->values["UnlockMap2"] = 1;
    client->values["UnlockMap3"] = 2;
    client->values["UnlockMap4"] = 3;
    client->values["Bank"] = 4321;
    Step();
    EXPECT_EQ(std::vector<int>({manager->Map2, manager->Map3, manager->Map4, manager->Bank}),
              std::vector<int>({1, 2, 3, 4321}));

    // The test still holds the client, so it outlives the manager. A listener left behind would be
    // called on a destroyed object at the next load.
    engine::Object::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(client->onCloudLoadComplete.ListenerCount(), 0);
}

// One run saves; the next, on a device whose own save was wiped, finds the progress in the cloud.
TEST_F(CloudManagerTest, ASaveWrittenByOneRunIsLoadedByTheNext) {
    // Each call builds an engine and destroys it on return, which stands for one run of the
    // program. What passes from one run to the next is on disk, in the fixture's cloud folder and
    // the device's own saves.
    auto run = [](const std::function<void(CloudManager&, const std::function<void(int)>&)>& body) {
        engine::Engine e;
        CloudManager* manager = engine::GameObject::Create("Cloud")->AddComponent<CloudManager>();
        auto step = [&e](int frames) {
            for (int i = 0; i < frames; ++i) e.Step(DT);
        };
        step(4);  // initialised and loaded
        body(*manager, step);
    };

    run([](CloudManager& manager, const auto& step) {
        VariablesManager::SetGlobal("Money", 512.6f);
        VariablesManager::SetGlobal("Unlock-Map4", 1.0f);
        VariablesManager::SetGlobal("Unlock-Map2", 1.0f);
        // SaveToCloud moves the globals into the client and Save requests the upload. The two
        // frames after them let the write finish before the engine goes away.
        manager.SaveToCloud();
        manager.Save();
        step(2);
    });
    ASSERT_TRUE(fs::exists(cloudFolder() / "cloud.sqlite3"));
    // With the device's own save gone, the 512 found in the next run can only have come from the
    // cloud file.
    engine::PlayerPrefs::DeleteAll();

    run([](CloudManager& manager, const auto& step) {
        // The start-up load fills the client but leaves the globals alone, so Money is 200 here
        // while the cloud value is 512, cut from 512.6. LoadToGC is the step that brings the two
        // together.
        EXPECT_EQ(VariablesManager::GetGlobal("Money").Get<float>(), 200.0f);  // the device's own default
        EXPECT_EQ(CloudManager::CloudValue("Money"), 512);
        EXPECT_EQ(CloudManager::CloudValue("SaveOK"), 1);
        manager.LoadToGC();
        EXPECT_EQ(VariablesManager::GetGlobal("Money").Get<float>(), 512.0f);
        EXPECT_EQ(VariablesManager::GetGlobal("Unlock-Map4").Get<float>(), 1.0f);
        // The manager's own fields are refreshed by a frame, not by LoadToGC, so one step is
        // needed before they are read.
        step(1);
        EXPECT_EQ(manager.Map2, 1);
        EXPECT_EQ(manager.Map4, 1);
        EXPECT_EQ(manager.Bank, 1000);
    });
}

// Each run its own engine, as ASaveWrittenByOneRunIsLoadedByTheNext does.
void InRun(const std::function<void(CloudManager&, const std::function<void(int)>&)>& body) {
    engine::Engine e;
    // Runs the end of a PlayerPrefs frame with each engine frame, which the helper in the previous
    // test does without. The tests that save on the device step a frame afterwards, before the
    // engine goes away.
    e.AddPhaseHook(engine::FramePhase::FrameEnd, [] { engine::PlayerPrefs::EndFrame(); });
    // Static state outlives an engine. Without the reset, a run would still see what the previous
    // one left in memory instead of starting like a new program.
    Orvane::Core::SaveLoadManager::ResetStaticState();
    CloudManager* manager = engine::GameObject::Create("Cloud")->AddComponent<CloudManager>();
    auto step = [&e](int frames) {
        for (int i = 0; i < frames; ++i) e.Step(0.02);
    };
    step(4);  // initialised and loaded
    body(*manager, step);
}

TEST_F(CloudManagerTest, ContinueBringsBackTheNewerOfTheDeviceSaveAndTheCloudSave) {
    InRun([](CloudManager& manager, const auto& step) {
        EXPECT_FALSE(CloudManager::HasSavedGame());
        VariablesManager::SetGlobal("Money", 500.0f);
        manager.SaveToCloud();
        manager.Save();
        step(2);
        // A later device save whose cloud copy never made it (the program was killed).
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The pause before this gives the device save a later time than the cloud save; with equal
        // times neither would be the newer. The cloud stays at 500 while the device gets 900.
        VariablesManager::SetGlobal("Money", 900.0f);
        // Saves under profile 1, the number DeviceProfile has to report in the next run.
        Orvane::Core::SaveLoadManager::Instance()->Save(1);
        step(1);
    });
    InRun([](CloudManager& manager, const auto& step) {
        EXPECT_TRUE(CloudManager::HasSavedGame());
        EXPECT_EQ(CloudManager::DeviceProfile(), 1);
        manager.LoadNewest();
        EXPECT_EQ(VariablesManager::GetGlobal("Money").Get<float>(), 900.0f) << "the device save is the newer";
        // Now the cloud gets the newer copy, and the device keeps its older one.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The cloud alone receives 1200. The device save keeps its 900 and its earlier time, so
        // the third run must choose the other way round.
        VariablesManager::SetGlobal("Money", 1200.0f);
        manager.SaveToCloud();
        manager.Save();
        step(2);
    });
    InRun([](CloudManager& manager, const auto&) {
        manager.LoadNewest();
        EXPECT_EQ(VariablesManager::GetGlobal("Money").Get<float>(), 1200.0f) << "the cloud save is the newer";
    });
}

TEST_F(CloudManagerTest, TheContinueButtonIsCheckedAgainWhenTheCloudLoadCompletes) {
    InRun([](CloudManager& manager, const auto& step) {
        // The cloud's SaveOK flag is the only trace this run leaves: nothing is saved on the
        // device, so the button can depend on the cloud load alone.
        manager.Save();
        step(2);
    });
    engine::Engine e;
    Orvane::Core::SaveLoadManager::ResetStaticState();
    engine::GameObject::Create("Cloud")->AddComponent<CloudManager>();
    engine::GameObject* button = engine::GameObject::Create("BtnContinue");
    auto* check = engine::GameObject::Create("ContinueCheck")->AddComponent<SaveOk>();
    check->BtnContinue = button;
    e.Step(DT);  // Start: the cloud load has not completed yet
    EXPECT_FALSE(button->activeSelf());
    // These frames let the initialisation and the load complete. The button was hidden at Start,
    // so it appears only if the check is made a second time.
    for (int i = 0; i < 4; ++i) e.Step(DT);
    EXPECT_TRUE(button->activeSelf()) << "the loaded cloud save says a game was saved";
}

}  // namespace
