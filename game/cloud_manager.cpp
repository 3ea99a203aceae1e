// CloudManager: the client's start-up, the per-row copies in both directions and the upload.
#include "game/cloud_manager.h"

#include <cmath>
#include <limits>

#include "engine/core/date_time.h"
#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/value.h"
#include "framework/saves/data_providers.h"
#include "framework/saves/save_load_manager.h"
#include "framework/variables/global_variables_manager.h"
#include "framework/variables/variables_manager.h"

namespace {
// Passed together with this when listeners are added and removed, so both sides must use the same
// key.
constexpr const char* LISTENER_KEY = "CloudManager";
constexpr int ROW_TOTAL = CloudManager::ROW_COUNT;
// Adding or removing a table row stops the build here until the number is changed to match.
static_assert(ROW_TOTAL == 168, "the cloud save synchronises 168 rows");
}  // namespace

// Registers 508 methods by name: these four plus three for each of the 168 rows.
ENGINE_DEFINE_TYPE(CloudManager, "CloudManager") {
    type.Method("SaveToCloud", &CloudManager::SaveToCloud);
    type.Method("LoadToGC", &CloudManager::LoadToGC);
    type.Method("Save", &CloudManager::Save);
    type.Method("LoadNewest", &CloudManager::LoadNewest);
// Both the name and the member pointer come from the table; the Bank row registers "GetBankGC",
// "SetBankGC" and "SetBankToCloud".
#define CLOUD_MANAGER_REGISTER(base, setter, key, def, kind, global) \
    type.Method("Get" #base "GC", &CloudManager::Get##base##GC);     \
    type.Method(#setter, &CloudManager::setter);                     \
    type.Method("Set" #base "ToCloud", &CloudManager::Set##base##ToCloud);
    CLOUD_MANAGER_ROWS(CLOUD_MANAGER_REGISTER)
#undef CLOUD_MANAGER_REGISTER
}

// ---- the client ---------------------------------------------------------------------------

bool CloudManager::OnlyGrows(const Row& row) {
    // The test reads the spelling of the cloud key: "UnlockMap7", "BusAmelio" and "TankUSAUnlock"
    // match, while "Bank" and "GradeAdd" do not and keep the newest write.
    const std::string_view key = row.cloudKey;
    return key == "TotalKill" || key.starts_with("UnlockMap") || key.ends_with("Unlock") || key.ends_with("Amelio");
}

void CloudManager::DeclareCloudVariables(ICloudSaveClient& client) {
    // Merged by the larger value, so a 1 from one device is not replaced by a 0 from another.
    client.DeclareInt(SAVE_OK_KEY, 0, CloudVariableKind::Currency, false, CloudMerge::Largest);
    for (const Row& row : ROWS)
        client.DeclareInt(row.cloudKey, row.defaultValue, row.kind, row.kind == CloudVariableKind::LatestValue,
                          OnlyGrows(row) ? CloudMerge::Largest : CloudMerge::Newest);
    // Once per client, whoever asked for the upload: the line follows the write.
    client.onCloudSaveComplete.AddListener([](bool success) {
        // The lambda captures nothing, so it does not depend on a CloudManager still being alive
        // when the upload ends.
        if (success) engine::Debug::Log(SAVED_MESSAGE);
        else
            engine::Debug::LogWarning(
                "CloudManager: the cloud save could not be written; the progress is on the device only");
    });
}

// The other methods fetch the client here when they read or write cloud variables, so a newly made
// client gets its declarations on first use.
ICloudSaveClient* CloudManager::Client() {
    ICloudSaveClient* client = CloudSaveClient::Instance();
    // "SaveOK" is declared first, so once it is, all of them are.
    if (client && !client->IsDeclared(SAVE_OK_KEY)) DeclareCloudVariables(*client);
    return client;
}

int CloudManager::CloudValue(const char* key) {
    ICloudSaveClient* client = Client();
    return client ? client->GetInt(key) : 0;
}

// ---- lifecycle ----------------------------------------------------------------------------

void CloudManager::Start() {
    ICloudSaveClient* client = Client();
    if (!client) return;
    // Both listeners are added before Initialize, so a completion raised during that call is not
    // missed.
    client->onInitializeComplete.AddListener(this, LISTENER_KEY, [this] { OnInitializeComplete(); });
    client->onCloudLoadComplete.AddListener(this, LISTENER_KEY, [this](bool success) { OnCloudLoadComplete(success); });
    subscribed_ = true;
    client->Initialize(true, true, true);
}

void CloudManager::OnInitializeComplete() {
    if (ICloudSaveClient* client = CloudSaveClient::Find()) {
        // Removed before the load is requested, so a later initialize event does not start another
        // load from this object.
        client->onInitializeComplete.RemoveListener(this, LISTENER_KEY);
        client->Load();
    }
}

void CloudManager::OnCloudLoadComplete(bool) {
    // The loaded values stay in the cloud variables until a scene asks for LoadToGC.
}

void CloudManager::Update() {
    ICloudSaveClient* client = Client();
    // Without a client the four fields keep their last values.
    if (!client) return;
    Map2 = client->GetInt("UnlockMap2");
    Map3 = client->GetInt("UnlockMap3");
    Map4 = client->GetInt("UnlockMap4");
    Bank = client->GetInt("Bank");
}

void CloudManager::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    // Never makes a client: this runs while the engine is torn down too.
    if (ICloudSaveClient* client = CloudSaveClient::Find()) {
        client->onInitializeComplete.RemoveListener(this, LISTENER_KEY);
        client->onCloudLoadComplete.RemoveListener(this, LISTENER_KEY);
    }
}

void CloudManager::OnDestroy() { Unsubscribe(); }

// ---- rows ---------------------------------------------------------------------------------

int CloudManager::ToCloudInteger(float value) {
    // NaN must be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) return 0;
    // A double holds every int exactly, whereas a float rounds 2147483647 up to 2147483648. For
    // example, -2.7 becomes -2 and 3e9 ends as 2147483647.
    const double whole = std::trunc(static_cast<double>(value));
    if (whole <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (whole >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

float CloudManager::GetGC(int row) const {
    const char* global = ROWS[row].global;
    using Orvane::Variables::DataType;
    using Orvane::Variables::VariablesManager;
    // Existence is checked before the type, so a missing global and one of the wrong type give
    // different messages.
    if (!VariablesManager::ExistsGlobal(global))
        throw engine::InvalidCastError(std::string("CloudManager: there is no global variable \"") + global + "\"");
    if (VariablesManager::GetGlobalType(global) != DataType::Number)
        throw engine::InvalidCastError(std::string("CloudManager: the global variable \"") + global +
                                       "\" does not hold a Number");
    return VariablesManager::GetGlobal(global).AsFloat();
}

void CloudManager::SetGC(int row) {
    ICloudSaveClient* client = Client();
    if (!client) return;
    const Row& r = ROWS[row];
    Orvane::Variables::VariablesManager::SetGlobal(r.global,
                                                   engine::Value(static_cast<float>(client->GetInt(r.cloudKey))));
}

void CloudManager::SetToCloud(int row) {
    // The global is read before the client is requested, so a missing or non-Number global throws
    // even when there is no client.
    const float value = GetGC(row);
    if (ICloudSaveClient* client = Client()) client->SetInt(ROWS[row].cloudKey, ToCloudInteger(value));
}

// ---- bulk and service operations ----------------------------------------------------------

void CloudManager::SaveToCloud() {
    // If a row throws, the rows before it have already been copied to their cloud variables and
    // the later ones are untouched.
    for (int row = 0; row < ROW_COUNT; ++row) SetToCloud(row);
}

void CloudManager::LoadToGC() {
    for (int row = 0; row < ROW_COUNT; ++row) SetGC(row);
}

void CloudManager::Save() {
    if (ICloudSaveClient* client = Client()) {
        // The flag is set before the upload is requested, so it belongs to the same save as the
        // progress.
        client->SetInt(SAVE_OK_KEY, 1);
        client->Save();
    } else {
        engine::Debug::LogWarning("CloudManager: there is no cloud-save client; nothing was saved to the cloud");
    }
}

// ---- Continue -----------------------------------------------------------------------------

int CloudManager::DeviceProfile() {
    using Orvane::Core::SaveLoadManager;
    SaveLoadManager* manager = SaveLoadManager::Instance();
    Orvane::Core::IDataProvider* provider = Orvane::Core::DataProviders::Get();
    if (!manager || !provider) return -1;
    manager->GetSavesCount();  // makes the profile list
    // Read only after GetSavesCount above has prepared the list.
    const int profile = manager->savesData->GetLastSave();
    if (profile < 0) return -1;
    // A deleted profile stays in the list; only one that still holds the progress counts.
    const std::string key =
        SaveLoadManager::GetKeyName(profile, Orvane::Variables::GlobalVariablesManager::UNIQUE_NAME);
    return provider->HasKey(key) ? profile : -1;
}

int64_t CloudManager::DeviceSaveTime(int profile) {
    using Orvane::Core::SaveLoadManager;
    SaveLoadManager* manager = SaveLoadManager::Instance();
    if (!manager || profile < 0) return 0;
    const std::optional<Orvane::Core::SavesData::Profile> info = manager->GetProfileInfo(profile);
    engine::DateTime date;
    // An unknown profile or an unreadable date gives 0, which LoadNewest treats as no newer than a
    // cloud time of 0 or more.
    if (!info || !Orvane::Core::SavesData::ParseDate(info->date, date)) return 0;
    // The profile list keeps local time.
    const int64_t utc = date.Kind() == engine::DateTimeKind::Utc ? date.Ticks() : date.ToUniversalTime().Ticks();
    const int64_t epoch = engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc).Ticks();
    // The tick difference is scaled to milliseconds: one second after the start of 1970 in UTC
    // gives 1000.
    return (utc - epoch) / engine::TimeSpan::TICKS_PER_MILLISECOND;
}

// Profile 0 is valid, hence the comparison with zero. The device is looked up only when the cloud
// flag is not set.
bool CloudManager::HasSavedGame() { return CloudValue(SAVE_OK_KEY) > 0 || DeviceProfile() >= 0; }

void CloudManager::LoadNewest() {
    const int profile = DeviceProfile();
    ICloudSaveClient* client = Client();
    // Without a client the cloud time is 0, so a device profile with a known date after 1970 wins.
    const int64_t cloudTime = client ? client->LastSaveTime() : 0;
    // The comparison is strict, so equal times go to the cloud. Both sides must be in milliseconds
    // since 1970.
    if (profile >= 0 && DeviceSaveTime(profile) > cloudTime) {
        auto* manager = Orvane::Core::SaveLoadManager::Instance();
        auto* globals = Orvane::Variables::GlobalVariablesManager::Instance();
        if (manager && globals) {
            try {
                // The profile is made current before its global variables are loaded from it.
                manager->SetCurrentProfile(profile);
                manager->LoadItem(globals, profile);
                engine::Debug::Log(engine::Format(
                    "continuing from the device save (profile {0}), newer than the cloud save", profile));
                // Returns only after a successful load, so the cloud values do not overwrite what
                // was just restored.
                return;
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("CloudManager: the device save cannot be read (") + e.what() +
                                        "); continuing from the cloud save");
            }
        }
    }
    // Reached when the device has no usable profile, its save is not newer, a manager is absent or
    // the load threw. Without a client, SetGC leaves the globals as they are.
    LoadToGC();
}
