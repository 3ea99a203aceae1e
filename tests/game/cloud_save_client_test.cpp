// Tests of the local cloud-save client: requests complete on later frames, failures come back
// through the success flags, two devices' saves merge by kind, and a damaged cloud file is
// reported, kept aside and replaced only by the next save.
#include "game/platform/local_cloud_save_client.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/services_fixture.h"

namespace {

using namespace services_test;

// Reads the raw bytes, with no newline translation, so that two files can be compared exactly. A
// file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One device: a client on the shared cloud folder, ticked by the fixture's engine, with a log
// of its notifications.
struct Device {
    // The client gets a function that returns the folder; the lambda holds its own copy of the
    // path, so it stays valid after the constructor's argument is gone.
    explicit Device(const fs::path& folder)
        : client(std::make_shared<LocalCloudSaveClient>([folder] { return folder; })) {
        // The listeners capture this, so a Device must stay at one address for as long as its
        // client can notify it.
        client->onInitializeComplete.AddListener([this] { seen.push_back("initialized"); });
        client->onCloudLoadComplete.AddListener([this](bool ok) { seen.push_back(ok ? "loaded" : "load failed"); });
        client->onCloudSaveComplete.AddListener([this](bool ok) { seen.push_back(ok ? "saved" : "save failed"); });
        client->DeclareInt("Money", 200, CloudVariableKind::Currency, false);
        // The one variable here with a merge rule of its own: the larger count wins, where the
        // others take the newest write.
        client->DeclareInt("TotalKill", 0, CloudVariableKind::Currency, false, CloudMerge::Largest);
        client->DeclareInt("Bank", 1000, CloudVariableKind::Currency, false);
        client->DeclareInt("UnlockMap2", 0, CloudVariableKind::LatestValue, true);
    }
    std::shared_ptr<LocalCloudSaveClient> client;
    std::vector<std::string> seen;
};

class CloudSaveClientTest : public ServicesTest {
protected:
    CloudSaveClientTest() {
        // Nothing else ticks these clients, so Step(n) gives each device n ticks, in the order in
        // which they were created. Devices added later are picked up too, because the hook reads
        // the list each frame.
        engine.AddPhaseHook(engine::FramePhase::AfterUpdate, [this] {
            for (Device* d : devices_) d->client->Tick();
        });
    }

    Device& NewDevice() {
        // Held by unique_ptr so that growth of the vector moves pointers and not devices. The
        // returned references and the this captured by the listeners stay valid until the test
        // ends.
        owned_.push_back(std::make_unique<Device>(cloudFolder()));
        devices_.push_back(owned_.back().get());
        return *owned_.back();
    }
    // Initialised, signed in and loaded.
    Device& ReadyDevice() {
        Device& d = NewDevice();
        d.client->Initialize(true, true, true);
        // One frame initialises, the next one loads, and the third is spare. The log is cleared
        // afterwards so that a test sees only the notifications it causes.
        Step(3);
        EXPECT_EQ(d.seen, (std::vector<std::string>{"initialized", "loaded"}));
        d.seen.clear();
        return d;
    }
    void SaveAndWait(Device& d) {
        // A request completes on the next tick, so one frame is enough. The last entry is checked
        // because earlier notifications may still be in the log.
        d.client->Save();
        Step(1);
        EXPECT_EQ(d.seen.back(), "saved");
    }
    void LoadAndWait(Device& d) {
        d.client->Load();
        Step(1);
        EXPECT_EQ(d.seen.back(), "loaded");
    }

    fs::path cloudFile() const { return cloudFolder() / LocalCloudSaveClient::FILE_NAME; }

private:
    std::vector<std::unique_ptr<Device>> owned_;
    std::vector<Device*> devices_;
};

TEST_F(CloudSaveClientTest, RequestsCompleteOnLaterFrames) {
    Step();
    Device& d = NewDevice();
    d.client->Initialize(true, true, true);
    // Initialize only notes the request: before the next tick the state is unchanged and no
    // listener has been called.
    EXPECT_FALSE(d.client->IsInitialized());
    EXPECT_TRUE(d.seen.empty());
    Step();  // the next frame initialises and signs in; the automatic load it asks for waits a frame
    EXPECT_TRUE(d.client->IsInitialized());
    EXPECT_TRUE(d.client->IsSignedIn());
    EXPECT_EQ(d.seen, (std::vector<std::string>{"initialized"}));
    Step();
    EXPECT_EQ(d.seen, (std::vector<std::string>{"initialized", "loaded"}));
    EXPECT_EQ(d.client->GetInt("Bank"), 1000);  // nothing saved yet: the defaults stay
    // Loading from an empty folder succeeds without creating a file; the first save does that.
    EXPECT_FALSE(fs::exists(cloudFile()));
}

TEST_F(CloudSaveClientTest, FailuresAreReportedThroughTheSuccessFlag) {
    struct Case {
        const char* name;
        bool activate, autoSignIn;
        bool folder;
        const char* why;
    };
    // Each case takes away one of the three things storage needs, being signed in, being activated
    // and having a folder, and expects the warning that names it.
    for (const Case& c : std::vector<Case>{{"not signed in", true, false, true, "the player is not signed in"},
                                           {"cloud save off", false, true, true, "cloud save is not activated"},
                                           {"no folder", true, true, false, "no cloud folder is set"}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto client =
            std::make_shared<LocalCloudSaveClient>([folder = c.folder ? cloudFolder() : fs::path()] { return folder; });
        std::vector<bool> results;
        // Load and save results share one list. The three entries expected below are the early
        // load, the second load and the save.
        client->onCloudLoadComplete.AddListener([&](bool ok) { results.push_back(ok); });
        client->onCloudSaveComplete.AddListener([&](bool ok) { results.push_back(ok); });
        // The hook holds the client by value, which keeps it alive and ticking after this pass of
        // the loop. The log is cleared at the start of a pass for that reason too: only the
        // current case should be found in it.
        engine.AddPhaseHook(engine::FramePhase::AfterUpdate, [client] { client->Tick(); });
        // Has to come before Initialize, since this request is the one that must fail for want of
        // initialisation.
        client->Load();  // before initialisation
        // The automatic load is switched off, as its result would add a fourth entry to the list.
        client->Initialize(c.activate, c.autoSignIn, false);
        Step();
        client->Load();
        client->Save();
        Step();
        EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "cannot load: the client is not initialised"));
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.why));
    }
    EXPECT_FALSE(fs::exists(cloudFile()));

    // Signing in later makes the storage work.
    Device& d = NewDevice();
    d.client->Initialize(true, false, false);
    Step(2);
    // Signing in is a request like the others: it takes effect on the next tick, and from then on
    // loading works without a second Initialize.
    d.client->SignIn();
    Step(1);
    EXPECT_TRUE(d.client->IsSignedIn());
    LoadAndWait(d);
}

TEST_F(CloudSaveClientTest, CurrenciesNeverGoBelowZero) {
    Device& d = NewDevice();
    d.client->SetInt("Money", -5);
    d.client->SetInt("UnlockMap2", -5);
    EXPECT_EQ(d.client->GetInt("Money"), 0);
    EXPECT_EQ(d.client->GetInt("UnlockMap2"), -5);
    // The limit holds for the declared default as well as for later writes, so -10 becomes 0.
    d.client->DeclareInt("Debt", -10, CloudVariableKind::Currency, false);
    EXPECT_EQ(d.client->GetInt("Debt"), 0);
    // Declaring again keeps the value.
    d.client->SetInt("Money", 70);
    d.client->DeclareInt("Money", 200, CloudVariableKind::Currency, false);
    EXPECT_EQ(d.client->GetInt("Money"), 70);
    EXPECT_EQ(d.client->GetInt("Unknown"), 0);
}

TEST_F(CloudSaveClientTest, ASaveIsReadByTheNextClientAndTheFileIsPlainSqlite) {
    {
        // Leaving the braces ends the reference, not the device: the fixture keeps it. The second
        // device gets its values through the file all the same, since it shares nothing else with
        // the first.
        Device& d = ReadyDevice();
        d.client->SetInt("Money", 500);
        d.client->SetInt("UnlockMap2", 3);
        SaveAndWait(d);
        // Spending after a save, with no other device involved, simply lowers the count.
        d.client->SetInt("Money", 120);
        SaveAndWait(d);
    }
    Device& next = ReadyDevice();
    EXPECT_EQ(next.client->GetInt("Money"), 120);
    EXPECT_EQ(next.client->GetInt("UnlockMap2"), 3);

    sqlite3* db = nullptr;
    // Opened read-only, so the check can neither create the file nor change it. The kind is stored
    // as the word "latest", which ties the file format to that spelling.
    ASSERT_EQ(sqlite3_open_v2(cloudFile().string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT kind, value FROM variables WHERE key = 'UnlockMap2'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "latest");
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 3);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Two devices start from the same cloud; B saves first, then A's save meets B's.
TEST_F(CloudSaveClientTest, TwoDevicesSavesMergeByKind) {
    // Both devices load before either of them writes, so both start from the defaults: Money 200,
    // TotalKill 0, UnlockMap2 0, Bank 1000.
    Device& a = ReadyDevice();
    Device& b = ReadyDevice();

    b.client->SetInt("Money", 300);  // B earns money ...
    b.client->SetInt("TotalKill", 10);  // B has killed more
    b.client->SetInt("UnlockMap2", 7);  // the older write, though saved first
    b.client->SetInt("Bank", 50);  // A never touches it
    a.client->SetInt("Money", 500);  // ... and A's later write is the newest
    a.client->SetInt("TotalKill", 3);
    a.client->SetInt("UnlockMap2", 1);
    SaveAndWait(b);
    SaveAndWait(a);

    // Money is the later of 300 and 500, TotalKill the larger of 10 and 3, UnlockMap2 the later of
    // 7 and 1. Bank is 50 because A's 1000 is an untouched default and does not compete with B's
    // write.
    const std::vector<std::pair<const char*, int>> merged = {
        {"Money", 500}, {"TotalKill", 10}, {"UnlockMap2", 1}, {"Bank", 50}};
    // A save also brings the merged result back into the device that made it: A's TotalKill goes
    // from 3 to 10 and its Bank from 1000 to 50.
    for (const auto& [key, value] : merged) EXPECT_EQ(a.client->GetInt(key), value) << "A " << key;
    Device& c = ReadyDevice();
    for (const auto& [key, value] : merged) EXPECT_EQ(c.client->GetInt(key), value) << "C " << key;

    // B catches up by loading: it wrote nothing since its save, so it takes the cloud's values.
    LoadAndWait(b);
    for (const auto& [key, value] : merged) EXPECT_EQ(b.client->GetInt(key), value) << "B " << key;
}

TEST_F(CloudSaveClientTest, MoneySpentOnOneDeviceStaysSpentAfterAMerge) {
    Device& a = ReadyDevice();
    Device& b = ReadyDevice();
    a.client->SetInt("Money", 1000);
    SaveAndWait(a);
    // B has to take over the 1000 first; otherwise it would be spending from its default of 200.
    LoadAndWait(b);
    ASSERT_EQ(b.client->GetInt("Money"), 1000);

    a.client->SetInt("TotalKill", 4);  // A plays on and saves ...
    SaveAndWait(a);
    b.client->SetInt("Money", 150);  // ... while B spends 850 and saves later
    b.client->SetInt("TotalKill", 2);
    SaveAndWait(b);

    // Taking the larger value would bring back the 1000 that B has spent. The newest write keeps
    // 150, while TotalKill, merged by size, turns B's later 2 into 4.
    EXPECT_EQ(b.client->GetInt("Money"), 150);
    EXPECT_EQ(b.client->GetInt("TotalKill"), 4);  // counted kills never go back
    Device& c = ReadyDevice();
    EXPECT_EQ(c.client->GetInt("Money"), 150);
    EXPECT_EQ(c.client->GetInt("TotalKill"), 4);
}

TEST_F(CloudSaveClientTest, ANegativeCurrencyInTheFileReadsAsZero) {
    Device& a = ReadyDevice();
    a.client->SetInt("Money", 10);
    SaveAndWait(a);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(cloudFile().string().c_str(), &db), SQLITE_OK);
    // Writes past the client, straight into the file, so the limit must be applied on reading as
    // well. UnlockMap2 was not set by A and still has a row to update, so a save stores untouched
    // variables too.
    sqlite3_exec(db, "UPDATE variables SET value = -1000000 WHERE key IN ('Money', 'UnlockMap2')", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);

    Device& b = ReadyDevice();
    EXPECT_EQ(b.client->GetInt("Money"), 0);
    EXPECT_EQ(b.client->GetInt("UnlockMap2"), -1000000);  // declared with negative values allowed
}

TEST_F(CloudSaveClientTest, ASaveIsWrittenAtTheCommitPointOfTheFrameThatAskedForIt) {
    Device& a = ReadyDevice();
    a.client->SetInt("Money", 42);
    a.client->Save();
    // Save alone writes nothing, which leaves room for further SetInt calls in the same frame.
    EXPECT_FALSE(fs::exists(cloudFile()));
    a.client->CommitFrame();  // the frame's end: written, notified on the next frame
    ASSERT_TRUE(fs::exists(cloudFile()));
    EXPECT_EQ(a.seen, std::vector<std::string>{});
    // The save time is known as soon as the file is written, a frame before the listeners hear of
    // it.
    EXPECT_GT(a.client->LastSaveTime(), 0);
    Step(1);
    EXPECT_EQ(a.seen, std::vector<std::string>{"saved"});
    Device& b = ReadyDevice();
    EXPECT_EQ(b.client->GetInt("Money"), 42);
    // The time travels in the file: a device that has only loaded reports the time of the save it
    // loaded.
    EXPECT_EQ(b.client->LastSaveTime(), a.client->LastSaveTime());
}

TEST_F(CloudSaveClientTest, ADamagedCloudFileIsReportedAndKeptAsideByTheNextSave) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    // sqlite3_open creates the file when it does not exist, so the statements build a database
    // from nothing. Closing it releases the file before the client opens it.
    auto sql = [](const fs::path& file, const char* statements) {
        sqlite3* db = nullptr;
        sqlite3_open(file.string().c_str(), &db);
        sqlite3_exec(db, statements, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // The damage ranges from bytes that are no database at all, through a readable one with
    // foreign tables, to files that carry the right format mark and hold a single bad entry.
    const std::vector<Case> cases = {
        {"not a database", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, 'x'); }},
        {"another program's database",
         [&](const fs::path& f) { sql(f, "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
        {"an unknown kind",
         [&](const fs::path& f) {
             sql(f,
                 "CREATE TABLE meta(key TEXT PRIMARY KEY, value); INSERT INTO meta VALUES ('format', "
                 "'busdefense-cloud/1');"
                 "CREATE TABLE variables(key TEXT PRIMARY KEY, kind TEXT, value INTEGER, written INTEGER);"
                 "INSERT INTO variables VALUES ('Money', 'gold', 5, 0);");
         }},
        {"a value that is no integer",
         [&](const fs::path& f) {
             // SQLite keeps text that cannot be converted even in a column declared INTEGER, so
             // 'lots' is really stored and has to be caught when it is read.
             sql(f,
                 "CREATE TABLE meta(key TEXT PRIMARY KEY, value); INSERT INTO meta VALUES ('format', "
                 "'busdefense-cloud/1');"
                 "CREATE TABLE variables(key TEXT PRIMARY KEY, kind TEXT, value INTEGER, written INTEGER);"
                 "INSERT INTO variables VALUES ('Money', 'currency', 'lots', 0);");
         }},
        // The next save bumps the revision: one at the top of the range cannot grow.
        {"a revision that cannot grow",
         [&](const fs::path& f) {
             // 9223372036854775807 is the largest signed 64-bit integer, so adding one would
             // overflow. The load is already expected to refuse it, before a save tries to count
             // on.
             sql(f,
                 "CREATE TABLE meta(key TEXT PRIMARY KEY, value); INSERT INTO meta VALUES ('format', "
                 "'busdefense-cloud/1'), ('revision', 9223372036854775807);");
         }},
        {"a saved time that is text",
         [&](const fs::path& f) {
             // The value column of meta has no declared type, so the database accepts 'yesterday'
             // and the client has to check the type itself.
             sql(f,
                 "CREATE TABLE meta(key TEXT PRIMARY KEY, value); INSERT INTO meta VALUES ('format', "
                 "'busdefense-cloud/1'), ('saved', 'yesterday');");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder. A file set aside by the previous case would
        // otherwise be counted below.
        fs::remove_all(cloudFolder());
        fs::create_directories(cloudFolder());
        c.damage(cloudFile());
        // The bytes are kept for two comparisons: the file must be the same after the failed load,
        // and again once it has been set aside.
        const std::string damaged = ReadFile(cloudFile());
        log.Clear();

        Device& d = NewDevice();
        d.client->Initialize(true, true, true);
        Step(3);
        EXPECT_EQ(d.seen, (std::vector<std::string>{"initialized", "load failed"}));
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "is damaged"));
        EXPECT_EQ(d.client->GetInt("Money"), 200);
        EXPECT_EQ(ReadFile(cloudFile()), damaged);  // a failed load writes nothing

        d.client->SetInt("Money", 42);
        // The save succeeds although the load failed: the damaged file is moved out of the way and
        // a new one takes its name. What the device holds, its defaults and the new 42, is what
        // gets written.
        SaveAndWait(d);
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is kept as"));
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(cloudFolder()))
            if (entry.path().filename().string().rfind("cloud.sqlite3.damaged-", 0) == 0) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), damaged);

        // The replacement is a complete cloud file: a new device loads it without an error and
        // finds the 42.
        Device& next = ReadyDevice();
        EXPECT_EQ(next.client->GetInt("Money"), 42);
    }
}

TEST_F(CloudSaveClientTest, TheCurrentEngineHasItsOwnClientAndTheDefaultFolderIsInsideTheData) {
    // Find only looks and Instance creates on demand, so this check has to come before the first
    // call of Instance.
    EXPECT_EQ(CloudSaveClient::Find(), nullptr);
    ICloudSaveClient* first = CloudSaveClient::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CloudSaveClient::Instance(), first);
    {
        // The new engine becomes the current one for the length of the block and has no client
        // yet. The first client is still alive, so the second cannot have its address.
        engine::Engine other;
        EXPECT_EQ(CloudSaveClient::Find(), nullptr);
        EXPECT_NE(CloudSaveClient::Instance(), first);
    }
    // Leaving the block makes the outer engine current again, with the client it had before.
    EXPECT_EQ(CloudSaveClient::Find(), first);

    EXPECT_EQ(CloudSaveClient::DefaultFolderFor("/home/p/.local/share/busdefense"),
              fs::path("/home/p/.local/share/busdefense/cloud"));
    EXPECT_EQ(CloudSaveClient::DefaultFolderFor("/home/p/.local/share/busdefense/"),
              fs::path("/home/p/.local/share/busdefense/cloud"));
    // No data folder gives no cloud folder, rather than a relative path "cloud" in the working
    // directory. An empty path is what the client reports as having no cloud folder set.
    EXPECT_EQ(CloudSaveClient::DefaultFolderFor(""), fs::path());
}

}  // namespace
