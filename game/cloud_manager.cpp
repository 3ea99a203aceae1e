// CloudManager: the client's start-up, the per-row copies in both directions and the upload.
#include "game/cloud_manager.h"

#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/core/value.h"
#include "framework/variables/variables_manager.h"

namespace {
// Both listeners are added under this key together with the object's pointer, and removal has to
// pass the same pair.
constexpr const char* LISTENER_KEY = "CloudManager";
constexpr int ROW_TOTAL = CloudManager::ROW_COUNT;
// Adding or removing a row stops the build here until the number is changed too.
static_assert(ROW_TOTAL == 168, "the cloud save synchronises 168 rows");
}  // namespace

ENGINE_DEFINE_TYPE(CloudManager, "CloudManager") {
    type.Method("SaveToCloud", &CloudManager::SaveToCloud);
    type.Method("LoadToGC", &CloudManager::LoadToGC);
    type.Method("Save", &CloudManager::Save);
// The Bank row registers "GetBankGC", "SetBankGC" and "SetBankToCloud". The setter's text comes
// from the row, since it does not follow one pattern.
#define CLOUD_MANAGER_REGISTER(base, setter, key, def, kind, global)           \
    type.Method("Get" #base "GC", &CloudManager::Get##base##GC);               \
    type.Method(#setter, &CloudManager::setter);                               \
    type.Method("Set" #base "ToCloud", &CloudManager::Set##base##ToCloud);
    CLOUD_MANAGER_ROWS(CLOUD_MANAGER_REGISTER)
#undef CLOUD_MANAGER_REGISTER
}

// ---- the client ---------------------------------------------------------------------------

void CloudManager::DeclareCloudVariables(ICloudSaveClient& client) {
    // This must stay the first declaration, because Client() tests this key alone to decide
    // whether the pass has been done.
    client.DeclareInt(SAVE_OK_KEY, 0, CloudVariableKind::Currency, false);
    for (const Row& row : ROWS)
        client.DeclareInt(row.cloudKey, row.defaultValue, row.kind, row.kind == CloudVariableKind::LatestValue);
}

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
    // The listeners go in before Initialize, so a completion raised during that call is not
    // missed.
    client->onInitializeComplete.AddListener(this, LISTENER_KEY, [this] { OnInitializeComplete(); });
    client->onCloudLoadComplete.AddListener(this, LISTENER_KEY, [this](bool success) { OnCloudLoadComplete(success); });
    subscribed_ = true;
    client->Initialize(true, true, true);
}

void CloudManager::OnInitializeComplete() {
    if (ICloudSaveClient* client = CloudSaveClient::Find()) {
        // Removing the listener first makes this step run once, even if the event is raised again.
        client->onInitializeComplete.RemoveListener(this, LISTENER_KEY);
        client->Load();
    }
}

void CloudManager::OnCloudLoadComplete(bool) {
    // The loaded values stay in the cloud variables until a scene asks for LoadToGC.
}

void CloudManager::Update() {
    ICloudSaveClient* client = Client();
    if (!client) return;
    // These read the cloud variables, not the globals. Without a client the fields keep their last
    // values.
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
        // This matters when the object goes away before initialization completes; otherwise
        // OnInitializeComplete has already removed this listener.
        client->onInitializeComplete.RemoveListener(this, LISTENER_KEY);
        client->onCloudLoadComplete.RemoveListener(this, LISTENER_KEY);
    }
}

void CloudManager::OnDestroy() { Unsubscribe(); }

// ---- rows ---------------------------------------------------------------------------------

int CloudManager::ToCloudInteger(float value) {
    // NaN fails both range tests below, and converting it to int would be undefined.
    if (std::isnan(value)) return 0;
    // The work is done in double because float cannot hold the largest int exactly. -2.7 gives -2,
    // and 3e9 ends at 2147483647.
    const double whole = std::trunc(static_cast<double>(value));
    if (whole <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (whole >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

float CloudManager::GetGC(int row) const {
    const char* global = ROWS[row].global;
    using Orvane::Variables::DataType;
    using Orvane::Variables::VariablesManager;
    // Existence is tested before the type, so each failure gets its own message naming the global.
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
    Orvane::Variables::VariablesManager::SetGlobal(r.global, engine::Value(static_cast<float>(client->GetInt(r.cloudKey))));
}

void CloudManager::SetToCloud(int row) {
    // The global is read before the client is looked up, so a bad global throws even when there is
    // no client.
    const float value = GetGC(row);
    if (ICloudSaveClient* client = Client()) client->SetInt(ROWS[row].cloudKey, ToCloudInteger(value));
}

// ---- bulk and service operations ----------------------------------------------------------

void CloudManager::SaveToCloud() {
    // Rows before a throwing one have already been copied and stay that way.
    for (int row = 0; row < ROW_COUNT; ++row) SetToCloud(row);
}

void CloudManager::LoadToGC() {
    for (int row = 0; row < ROW_COUNT; ++row) SetGC(row);
}

void CloudManager::Save() {
    if (ICloudSaveClient* client = Client()) {
        // The flag is set before the upload is requested so that it belongs to the same save. The
        // rows are not copied here; SaveToCloud has to run first for current values.
        client->SetInt(SAVE_OK_KEY, 1);
        client->Save();
    }
    engine::Debug::Log(SAVED_MESSAGE);
}
