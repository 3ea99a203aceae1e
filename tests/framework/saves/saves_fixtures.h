// What the save-system tests share: a temporary data folder with the preference store open, an
// engine that commits the store at the end of every frame, a participant that records what the
// manager does to it, a text-only provider, and the sqlite3 tool to read the store's file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/core/data_provider.h"
#include "framework/saves/igame_save.h"
#include "framework/saves/save_load_manager.h"
#include "tests/support/engine_fixture.h"

namespace saves_fixtures {

namespace fs = std::filesystem;

using testing_support::TempFolder;

// What the manager did to participants, in order: "reset NAME", "load NAME VALUE".
std::vector<std::string>& Trace();

struct CounterRecord : Orvane::Core::Serializable<CounterRecord> {
    int value = 0;
    std::string label;

    template <class V> void Reflect(V& v) {
        v("value", value);
        v("label", label);
    }
};

// A record class that did not mark itself serializable.
struct UnmarkedRecord : Orvane::Core::SaveRecord {
    int value = 0;
};

// A participant on a scene object: registers at Start (when `registerOnStart`), reports its
// destruction, saves {value, label}.
class Participant : public engine::Behaviour, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(Participant, engine::Behaviour)
public:
    std::string uniqueName = "participant";
    int value = 0;
    std::string label;
    int priority = Orvane::Core::SaveLoadManager::Normal;
    bool registerOnStart = true;
    bool limitOnLoad = false;
    bool unmarked = false;  // hands over an UnmarkedRecord
    bool saveNothing = false;

    void Start() override;
    void OnDestroy() override;

    std::string GetUniqueName() override { return uniqueName; }
    const Orvane::Core::SaveRecordType& GetSaveDataType() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    void ResetData() override;
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;

    void Register() { Orvane::Core::SaveLoadManager::Instance()->Initialize(this, priority, limitOnLoad); }
};

// A provider that stores text only, so the numbers go through the base class's defaults.
class TextProvider : public Orvane::Core::IDataProvider {
    ENGINE_OBJECT(TextProvider, Orvane::Core::IDataProvider)
public:
    std::map<std::string, std::string, std::less<>> values;
    int writes = 0;

    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteAll() override { values.clear(); }
    void DeleteKey(std::string_view key) override;
    bool HasKey(std::string_view key) override { return values.find(key) != values.end(); }
};

// Output of the sqlite3 tool for one query on the store's file (trailing newline removed).
std::string Sqlite(const fs::path& database, const std::string& query);
// The stored value of one key, as the sqlite3 tool prints it; "" for a missing key.
std::string StoredValue(const fs::path& database, const std::string& key);

// A fresh engine and preference store per test; the manager's static state and the general
// settings (provider, saveScenes) are put back afterwards.
class SavesTest : public testing_support::EngineTest {
protected:
    SavesTest();
    ~SavesTest() override;

    Orvane::Core::SaveLoadManager* Manager() { return Orvane::Core::SaveLoadManager::Instance(); }
    // A started participant on a new object (registered at its Start, in the first Step).
    Participant* AddParticipant(const std::string& uniqueName, int value,
                                int priority = Orvane::Core::SaveLoadManager::Normal);
    // Steps one frame in which `call` runs after the Update calls, as a script's call would.
    void StepCalling(std::function<void()> call);
    fs::path Database() const;
    void SetSaveScenes(bool on);

    engine::LogCapture log;

private:
    engine::Ref<Orvane::Core::IDataProvider> previousProvider_;
    bool previousSaveScenes_ = true;
};

}  // namespace saves_fixtures
