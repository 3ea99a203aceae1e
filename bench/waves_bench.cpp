// Frame cost of a level full of turret-seeking enemies: N living AINME2 on navigation agents,
// 50 turrets and a bus, stepped at 0.02 s. Each frame is split at the engine's phase hooks into
// the per-frame destinations (Update), the crowd step, and the target searches that the
// repeating invokes run; a second benchmark times one round of bare tag scans.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/ainme2.h"
#include "game/nearest_tagged.h"

using namespace engine;

namespace {

constexpr float FLOOR_SIZE = 300.0f;
constexpr float DT = 0.02f;
constexpr int TURRETS = 50;
// Ten search periods: every enemy searches ten times in the measured window.
constexpr int FRAMES = 250;
constexpr int WARM_UP_FRAMES = 30;  // first searches and first paths

using Clock = std::chrono::steady_clock;

struct Level {
    std::vector<AINME2*> enemies;
};

// Turrets and enemies scattered over the floor by a fixed seed; the bus in the middle.
Level Populate(int enemies) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-FLOOR_SIZE * 0.45f, FLOOR_SIZE * 0.45f);
    Level level;
    GameObject* bus = GameObject::Create("Bus");
    bus->SetTag("Bus");
    for (int i = 0; i < TURRETS; ++i) {
        GameObject* t = GameObject::Create("Turret");
        t->SetTag("Turret");
        t->transform()->SetPosition({coordinate(random), 0, coordinate(random)});
    }
    for (int i = 0; i < enemies; ++i) {
        GameObject* e = GameObject::Create("Enemy");
        e->SetTag("Enemy");
        e->transform()->SetPosition({coordinate(random), 0, coordinate(random)});
        e->AddComponent<NavMeshAgent>();
        level.enemies.push_back(e->AddComponent<AINME2>());
    }
    return level;
}

void BuildFloor() {
    NavMeshBuildSettings settings = NavMesh::GetSettings();
    settings.cellSize = 0.5f;  // open ground: the crowd's cost does not depend on the voxel size
    settings.cellHeight = 0.2f;
    NavMesh::BuildForScene(
        SceneManager::GetActiveScene(),
        {NavMeshBuildSource::Box(Matrix4x4::Translate({0, -0.1f, 0}), {FLOOR_SIZE, 0.2f, FLOOR_SIZE})}, settings);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_WavesFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Debug::SetDefaultSinkEnabled(false);
    Engine engine;
    GameObject::Create("Ground");  // the scene the floor is built for

    // Phase timestamps. The end-of-Update hook goes in before the navigation world exists, so
    // it runs ahead of the crowd step, which the world hooks into the same phase.
    Clock::time_point beforeUpdate, afterUpdate, afterCrowd, afterRoutines;
    engine.AddPhaseHook(FramePhase::Pointer, [&] { beforeUpdate = Clock::now(); });
    engine.AddPhaseHook(FramePhase::AfterUpdate, [&] { afterUpdate = Clock::now(); });
    BuildFloor();
    engine.AddPhaseHook(FramePhase::AfterUpdate, [&] { afterCrowd = Clock::now(); });
    engine.AddPhaseHook(FramePhase::Render, [&] { afterRoutines = Clock::now(); });

    Level level = Populate(count);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.Step(DT);
    int chasing = 0;
    for (AINME2* e : level.enemies) chasing += e->target ? 1 : 0;
    if (chasing == 0) state.SkipWithError("no enemy found a target");

    double update = 0, crowd = 0, searches = 0;
    for (auto _ : state) {
        engine.Step(DT);
        update += Ms(afterUpdate - beforeUpdate);
        crowd += Ms(afterCrowd - afterUpdate);
        searches += Ms(afterRoutines - afterCrowd);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["enemies"] = count;
    state.counters["chasing"] = chasing;
    // Per frame, in milliseconds: destinations set by AINME2.Update, the crowd step, and the
    // routine phase, where the searches run (with the destination each one sets).
    state.counters["update_ms"] = update / frames;
    state.counters["crowd_ms"] = crowd / frames;
    state.counters["search_ms"] = searches / frames;
}
BENCHMARK(BM_WavesFrame)->Arg(1000)->Arg(5000)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);

// One round of the bare turret scan (and the bus scan for those out of range), for every enemy:
// what the searches cost without the navigation requests they make.
void BM_WavesSearchRound(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Debug::SetDefaultSinkEnabled(false);
    Engine engine;
    Level level = Populate(count);
    std::vector<Vector3> from;
    for (AINME2* e : level.enemies) from.push_back(e->transform()->position());
    int found = 0;
    for (auto _ : state) {
        for (const Vector3& p : from) {
            NearestTagged t = FindNearestTagged(AINME2::TURRET_TAG, p);
            if (!t.object || t.distance > 40) t = FindNearestTagged(AINME2::BUS_TAG, p);
            found += t.object && t.distance <= 40;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["enemies"] = count;
    state.counters["s_per_search"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_WavesSearchRound)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
