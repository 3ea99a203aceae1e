// The cloud save's values: a cloud file holding any rows (known and unknown keys, any kind, any
// SQLite type in any column, any meta values) is loaded by the game's cloud manager and merged
// into the progress, which is then uploaded. Whatever the file held, the upload must be a cloud
// file a fresh device reads back to the same values, and a currency declared non-negative never
// reads below 0.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/assets/player_prefs.h"
#include "engine/core/engine.h"
#include "engine/input/simulated_input.h"
#include "framework/saves/save_load_manager.h"
#include "fuzz/fuzz_host.h"
#include "game/cloud_manager.h"
#include "game/host/game_host.h"
#include "game/platform/cloud_save_client.h"
#include "game/platform/local_cloud_save_client.h"

namespace fs = std::filesystem;

namespace {

// Binds one value of any SQLite type, biased towards what a cloud file really holds.
void BindAny(FuzzedDataProvider& in, sqlite3_stmt* s, int column) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: sqlite3_bind_int64(s, column, in.ConsumeIntegral<int32_t>()); break;
        case 1: sqlite3_bind_int64(s, column, in.ConsumeIntegralInRange<int64_t>(-5, 5000)); break;
        case 2: sqlite3_bind_int64(s, column, in.ConsumeIntegral<int64_t>()); break;
        case 3: sqlite3_bind_double(s, column, in.ConsumeFloatingPoint<double>()); break;
        case 4: {
            const std::string text = in.ConsumeRandomLengthString(24);
            sqlite3_bind_text(s, column, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case 5: sqlite3_bind_null(s, column); break;
        case 6: {
            const std::string blob = in.ConsumeRandomLengthString(16);
            sqlite3_bind_blob(s, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default: sqlite3_bind_int64(s, column, in.ConsumeIntegralInRange<int64_t>(0, 4102444800000)); break;
    }
}

std::string AnyKey(FuzzedDataProvider& in) {
    const int pick = in.ConsumeIntegralInRange<int>(0, CloudManager::ROW_COUNT + 1);
    if (pick < CloudManager::ROW_COUNT) return CloudManager::ROWS[pick].cloudKey;
    if (pick == CloudManager::ROW_COUNT) return CloudManager::SAVE_OK_KEY;
    return in.ConsumeRandomLengthString(20);
}

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) __builtin_trap();  // the harness's own fault
}

// Writes FOLDER/cloud.sqlite3 from the input: the meta rows, then up to 48 variables.
void WriteCloudFile(FuzzedDataProvider& in, const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) __builtin_trap();
    Exec(db, "CREATE TABLE meta(key TEXT PRIMARY KEY, value)");
    Exec(db, "CREATE TABLE variables(key TEXT PRIMARY KEY, kind TEXT, value INTEGER, written INTEGER)");
    sqlite3_stmt* meta = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)", -1, &meta, nullptr);
    for (const char* key : {"format", "revision", "saved"}) {
        if (in.ConsumeIntegralInRange<int>(0, 9) == 0) continue;  // a missing meta row
        sqlite3_bind_text(meta, 1, key, -1, SQLITE_STATIC);
        if (std::string(key) == "format" && in.ConsumeIntegralInRange<int>(0, 7) != 0)
            sqlite3_bind_text(meta, 2, LocalCloudSaveClient::FORMAT, -1, SQLITE_STATIC);
        else BindAny(in, meta, 2);
        sqlite3_step(meta);
        sqlite3_reset(meta);
    }
    sqlite3_finalize(meta);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO variables(key, kind, value, written) VALUES (?, ?, ?, ?)", -1,
                       &row, nullptr);
    const int rows = in.ConsumeIntegralInRange<int>(0, 48);
    for (int i = 0; i < rows && in.remaining_bytes() > 0; ++i) {
        const std::string key = AnyKey(in);
        sqlite3_bind_text(row, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int kind = in.ConsumeIntegralInRange<int>(0, 15);
        if (kind < 8) sqlite3_bind_text(row, 2, "currency", -1, SQLITE_STATIC);
        else if (kind < 15) sqlite3_bind_text(row, 2, "latest", -1, SQLITE_STATIC);
        else BindAny(in, row, 2);
        BindAny(in, row, 3);
        BindAny(in, row, 4);
        sqlite3_step(row);
        sqlite3_reset(row);
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
}

// Loads the cloud file with a fresh device's client and checks it against `device`.
void CheckReadBack(engine::Engine& engine, ICloudSaveClient& device, const fs::path& folder) {
    auto fresh = std::make_shared<LocalCloudSaveClient>([folder] { return folder; });
    CloudManager::DeclareCloudVariables(*fresh);
    bool loaded = false, ok = false;
    fresh->onCloudLoadComplete.AddListener([&](bool success) { loaded = true, ok = success; });
    engine.AddPhaseHook(engine::FramePhase::AfterUpdate, [fresh] { fresh->Tick(); });
    fresh->Initialize(true, true, true);
    for (int i = 0; i < 4 && !loaded; ++i) engine.Step(0.02);
    if (!loaded || !ok) __builtin_trap();  // the game wrote a cloud file it cannot read back
    for (int i = 0; i < CloudManager::ROW_COUNT; ++i) {
        const CloudManager::Row& r = CloudManager::ROWS[i];
        const int value = fresh->GetInt(r.cloudKey);
        if (value != device.GetInt(r.cloudKey)) __builtin_trap();  // the upload changed a value
        if (r.kind == CloudVariableKind::Currency && value < 0) __builtin_trap();  // declared non-negative
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    FuzzedDataProvider in(data, size);
    const fs::path folder = fuzz::Scratch() / "cloud";
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (in.ConsumeBool()) WriteCloudFile(in, folder / LocalCloudSaveClient::FILE_NAME);
    engine::SimulatedInput input;
    {
        GameHostOptions options = fuzz::HostOptions(&input);
        options.cloudDir = folder;
        GameHost host(options);
        engine::Engine& engine = host.engine();
        host.buildList().AddFile("cloud_fixture", BUSDEFENSE_SOURCE_DIR "/fuzz/cloud_fixture.scene.json");
        if (engine.LoadSceneNow("cloud_fixture")) {
            for (int i = 0; i < 4; ++i) engine.Step(0.02);  // initialise, sign in, load, merge
            ICloudSaveClient* device = CloudSaveClient::Find();
            CloudManager* manager = engine::FindObjectOfType<CloudManager>();
            if (device && manager) {
                bool saved = false, savedOk = false;
                device->onCloudSaveComplete.AddListener([&](bool ok) { saved = true, savedOk = ok; });
                manager->SaveToCloud();
                manager->Save();
                for (int i = 0; i < 3 && !saved; ++i) engine.Step(0.02);
                if (saved && savedOk) CheckReadBack(engine, *device, folder);
            }
        }
        engine.Quit();
    }
    engine::PlayerPrefs::DeleteAll();
    Orvane::Core::SaveLoadManager::ResetStaticState();
    return 0;
}
