// Cost of a save frame in the preference store: 1,000 keys written and committed at EndFrame, on
// a database file in a temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/player_prefs.h"
#include "engine/core/debug.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int FRAME_KEYS = 1000;

class TempStore {
public:
    TempStore() : ok_(engine::PlayerPrefs::Open(folder_.path())) {}
    ~TempStore() { engine::PlayerPrefs::Close(); }
    bool ok() const { return ok_; }

private:
    testing_support::TempFolder folder_{"prefs-bench"};
    bool ok_ = false;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < FRAME_KEYS; ++i) keys.push_back("save.slot0.item" + std::to_string(i));
    return keys;
}

// Keys that already exist (a game saving its state again), ints.
void BM_Write1000IntsAndCommit(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    const std::vector<std::string> keys = Keys();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < FRAME_KEYS; ++i) engine::PlayerPrefs::SetInt(keys[i], frame + i);
        engine::PlayerPrefs::EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * FRAME_KEYS);
}
BENCHMARK(BM_Write1000IntsAndCommit)->Unit(benchmark::kMicrosecond);

// A first save into an empty store: every key is inserted.
void BM_Write1000NewKeysAndCommit(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    const std::vector<std::string> keys = Keys();
    for (auto _ : state) {
        state.PauseTiming();
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::EndFrame();
        state.ResumeTiming();
        for (int i = 0; i < FRAME_KEYS; ++i) engine::PlayerPrefs::SetInt(keys[i], i);
        engine::PlayerPrefs::EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * FRAME_KEYS);
}
BENCHMARK(BM_Write1000NewKeysAndCommit)->Unit(benchmark::kMicrosecond);

// Mixed kinds: a third each of ints, floats and short strings.
void BM_Write1000MixedAndCommit(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    const std::vector<std::string> keys = Keys();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < FRAME_KEYS; ++i) {
            switch (i % 3) {
                case 0: engine::PlayerPrefs::SetInt(keys[i], frame); break;
                case 1: engine::PlayerPrefs::SetFloat(keys[i], 0.25f * static_cast<float>(frame)); break;
                default: engine::PlayerPrefs::SetString(keys[i], "turret-" + std::to_string(frame)); break;
            }
        }
        engine::PlayerPrefs::EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * FRAME_KEYS);
}
BENCHMARK(BM_Write1000MixedAndCommit)->Unit(benchmark::kMicrosecond);

// Reading the 1,000 keys back (loading a save).
void BM_Read1000Ints(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    const std::vector<std::string> keys = Keys();
    for (int i = 0; i < FRAME_KEYS; ++i) engine::PlayerPrefs::SetInt(keys[i], i);
    engine::PlayerPrefs::EndFrame();
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < FRAME_KEYS; ++i) sum += engine::PlayerPrefs::GetInt(keys[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * FRAME_KEYS);
}
BENCHMARK(BM_Read1000Ints)->Unit(benchmark::kMicrosecond);

// The end-of-frame call on a frame that wrote nothing: the cost every frame pays.
void BM_EndFrameWithoutWrites(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("cannot open the store");
    for (auto _ : state) engine::PlayerPrefs::EndFrame();
}
BENCHMARK(BM_EndFrameWithoutWrites);

}  // namespace

BENCHMARK_MAIN();
