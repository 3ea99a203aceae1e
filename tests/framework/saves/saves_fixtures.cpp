// The shared fixtures of the save-system tests.
#include "tests/framework/saves/saves_fixtures.h"

#include <cstdio>
#include <cstdlib>

#include "engine/assets/player_prefs.h"
#include "engine/serialization/asset_registry.h"
#include "framework/core/databases.h"

namespace saves_fixtures {

using Orvane::Core::SaveLoadManager;

// Gives every save-system test a clean manager and preference store, and the means to watch them.
// Participants register with the manager and push what it does to them into the shared Trace(), so
// a test can check both the calls and their order. The SavesTest constructor clears that trace,
// resets the manager and opens the store in the test's own folder; the destructor puts the general
// settings back, resets the manager again and closes the store. Sqlite and StoredValue read the
// store's file from outside the engine.
ENGINE_DEFINE_TYPE(Participant, "Tests.Saves.Participant") {}
ENGINE_DEFINE_TYPE(TextProvider, "Tests.Saves.TextProvider") {}

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

void Participant::Start() {
    if (registerOnStart) Register();
}

void Participant::OnDestroy() {
    // There may be no manager left when the object is destroyed; the null check then skips the
    // report.
    if (SaveLoadManager* manager = SaveLoadManager::Existing()) manager->OnDestroyIGameSave(this);
}

const Orvane::Core::SaveRecordType& Participant::GetSaveDataType() {
    // The type announced here and the record built in GetSaveData both follow `unmarked`, so
    // change them together.
    return unmarked ? Orvane::Core::SaveRecordType::Unmarked(typeid(UnmarkedRecord))
                    : Orvane::Core::SaveRecordType::Of<CounterRecord>();
}

std::shared_ptr<Orvane::Core::SaveRecord> Participant::GetSaveData() {
    if (saveNothing) return nullptr;
    if (unmarked) {
        auto record = std::make_shared<UnmarkedRecord>();
        record->value = value;
        return record;
    }
    auto record = std::make_shared<CounterRecord>();
    record->value = value;
    record->label = label;
    return record;
}

void Participant::ResetData() {
    value = 0;
    label.clear();
    Trace().push_back("reset " + uniqueName);
}

void Participant::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    // A null record or one of another class, such as UnmarkedRecord, gives null here: the fields
    // stay as they were and no "load" entry is traced.
    auto* counter = dynamic_cast<CounterRecord*>(record.get());
    if (!counter) return;
    value = counter->value;
    label = counter->label;
    Trace().push_back("load " + uniqueName + " " + std::to_string(value));
}

std::string TextProvider::GetString(std::string_view key, std::string_view defaultValue) {
    // The map's std::less<> lets find take the string_view without building a string.
    auto it = values.find(key);
    return it == values.end() ? std::string(defaultValue) : it->second;
}

void TextProvider::SetString(std::string_view key, std::string_view value) {
    // Counts each call, even one that stores the same text again; deletions do not count.
    ++writes;
    values[std::string(key)] = std::string(value);
}

void TextProvider::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

std::string Sqlite(const fs::path& database, const std::string& query) {
    // Both strings come from the tests themselves: a mkdtemp folder and fixed queries.
    std::string command = "sqlite3 -batch -noheader '" + database.string() + "' \"" + query + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // pclose waits for the tool to end. A nonzero status fails the test, but the output read so
    // far is still returned.
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string StoredValue(const fs::path& database, const std::string& key) {
    // A missing key selects no row, which gives the same "" as a key stored with empty text.
    return Sqlite(database, "SELECT value FROM prefs WHERE key = '" + key + "'");
}

SavesTest::SavesTest() {
    Trace().clear();
    SaveLoadManager::ResetStaticState();
    auto* general = Orvane::Core::DatabaseGeneral::Load();
    previousProvider_ = general->provider;
    previousSaveScenes_ = general->saveScenes;
    engine::PlayerPrefs::Open(folder.path());
}

SavesTest::~SavesTest() {
    auto* general = Orvane::Core::DatabaseGeneral::Load();
    general->provider = previousProvider_;
    general->saveScenes = previousSaveScenes_;
    SaveLoadManager::ResetStaticState();
    engine::PlayerPrefs::Close();
}

Participant* SavesTest::AddParticipant(const std::string& uniqueName, int value, int priority) {
    auto* go = engine::GameObject::Create(uniqueName);
    auto* participant = go->AddComponent<Participant>();
    // These fields are set before the first Step, because Start hands `priority` to the manager
    // when it registers.
    participant->uniqueName = uniqueName;
    participant->value = value;
    participant->priority = priority;
    return participant;
}

void SavesTest::StepCalling(std::function<void()> call) {
    int hook = engine.AddPhaseHook(engine::FramePhase::AfterUpdate, std::move(call));
    engine.Step(DT);
    // Removed after one frame, or later Steps would run the call again.
    engine.RemovePhaseHook(hook);
}

fs::path SavesTest::Database() const { return folder.path() / engine::PlayerPrefs::FILE_NAME; }

void SavesTest::SetSaveScenes(bool on) { Orvane::Core::DatabaseGeneral::Load()->saveScenes = on; }

}  // namespace saves_fixtures

namespace saves_fixtures {
namespace {

// Cached assets (the provider asset among them) are let go before static destruction: the
// asset cache can outlive the engine's object registry at exit, and releasing an asset then
// writes into the registry's freed memory.
class ReleaseAssetsAtExit : public ::testing::Environment {
public:
    void TearDown() override { engine::AssetRegistry::ClearCache(); }
};

// Initialising this constant registers the environment before main runs the tests. GoogleTest owns
// the object and deletes it.
const ::testing::Environment* const releaseAssets = ::testing::AddGlobalTestEnvironment(new ReleaseAssetsAtExit);

}  // namespace
}  // namespace saves_fixtures
