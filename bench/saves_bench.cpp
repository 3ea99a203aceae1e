// Cost of saving and loading a profile of 200 participants with small records, through the
// default provider into the preference store on a database file in a temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/player_prefs.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/core/databases.h"
#include "framework/saves/save_load_manager.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Core::SaveLoadManager;

constexpr int PARTICIPANTS = 200;

struct SmallRecord : Orvane::Core::Serializable<SmallRecord> {
    int count = 0;
    float health = 0;
    bool active = false;
    std::string label;

    template <class V> void Reflect(V& v) {
        v("count", count);
        v("health", health);
        v("active", active);
        v("label", label);
    }
};

class BenchParticipant : public engine::Behaviour, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(BenchParticipant, engine::Behaviour)
public:
    std::string uniqueName;
    SmallRecord state;

    std::string GetUniqueName() override { return uniqueName; }
    const Orvane::Core::SaveRecordType& GetSaveDataType() override {
        return Orvane::Core::SaveRecordType::Of<SmallRecord>();
    }
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override { return std::make_shared<SmallRecord>(state); }
    void ResetData() override { state = SmallRecord(); }
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override {
        if (auto* small = dynamic_cast<SmallRecord*>(record.get())) state = *small;
    }
};

ENGINE_DEFINE_TYPE(BenchParticipant, "Bench.BenchParticipant") {}

// An engine, a store in a temporary folder and 200 registered participants, scenes not saved.
class Profile {
public:
    Profile() {
        engine::Debug::SetDefaultSinkEnabled(false);
        ok_ = engine::PlayerPrefs::Open(folder_.path());
        Orvane::Core::DatabaseGeneral::Load()->saveScenes = false;
        SaveLoadManager::ResetStaticState();
        SaveLoadManager::InitializeOnLoad();
        manager = SaveLoadManager::Instance();
        for (int i = 0; i < PARTICIPANTS; ++i) {
            auto* p = engine::GameObject::Create("Participant")->AddComponent<BenchParticipant>();
            p->uniqueName = "stats:2f1c7e0a-55d4-4c6b-9a8e-" + std::to_string(100000000000 + i);
            p->state.count = i;
            p->state.health = 0.5f * static_cast<float>(i);
            p->state.active = i % 2 == 0;
            p->state.label = "enemy " + std::to_string(i);
            manager->Initialize(p);
            participants.push_back(p);
        }
    }
    ~Profile() { engine::PlayerPrefs::Close(); }
    bool ok() const { return ok_ && manager; }

    engine::Engine engine;
    SaveLoadManager* manager = nullptr;
    std::vector<BenchParticipant*> participants;

private:
    testing_support::TempFolder folder_{"saves-bench"};
    bool ok_ = false;
};

// The save's own work: 200 records asked for, written as JSON into the frame's transaction,
// plus the profile list and the key references.
void BM_Save200Participants(benchmark::State& state) {
    Profile profile;
    if (!profile.ok()) return state.SkipWithError("cannot open the store");
    profile.manager->Save(1);
    engine::PlayerPrefs::EndFrame();
    for (auto _ : state) {
        profile.manager->Save(1);
        state.PauseTiming();
        engine::PlayerPrefs::EndFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PARTICIPANTS);
}
BENCHMARK(BM_Save200Participants)->Unit(benchmark::kMicrosecond);

// The same followed by the end-of-frame commit that puts it on disk.
void BM_Save200ParticipantsAndCommit(benchmark::State& state) {
    Profile profile;
    if (!profile.ok()) return state.SkipWithError("cannot open the store");
    for (auto _ : state) {
        profile.manager->Save(1);
        engine::PlayerPrefs::EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * PARTICIPANTS);
}
BENCHMARK(BM_Save200ParticipantsAndCommit)->Unit(benchmark::kMicrosecond);

// A whole load of the committed profile: every participant reset, its text read and parsed
// and handed over (no saved scenes, so the load completes inside the call).
void BM_Load200Participants(benchmark::State& state) {
    Profile profile;
    if (!profile.ok()) return state.SkipWithError("cannot open the store");
    profile.manager->Save(1);
    engine::PlayerPrefs::EndFrame();
    int loaded = 0;
    for (auto _ : state) {
        profile.manager->Load(1, [&] { ++loaded; });
        state.PauseTiming();
        engine::PlayerPrefs::EndFrame();  // a new frame: a fresh read snapshot
        state.ResumeTiming();
    }
    if (loaded != static_cast<int>(state.iterations()) || profile.participants.back()->state.count != PARTICIPANTS - 1)
        state.SkipWithError("the load did not complete");
    state.SetItemsProcessed(state.iterations() * PARTICIPANTS);
}
BENCHMARK(BM_Load200Participants)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
