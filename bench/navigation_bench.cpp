// Frame cost of crowds walking to one destination on a large floor: through the engine
// (NavMeshAgent components stepped by Engine::Step) beside the same crowd driven directly
// through DetourCrowd, so the difference is the agent layer's overhead.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_world.h"

using namespace engine;

namespace {

constexpr float FLOOR_SIZE = 200.0f;
constexpr float SPACING = 1.5f;
constexpr float DT = 0.02f;
// Every run steps the same simulated window, so both sides see the same crowd states; the
// destination is far enough that nobody arrives within it.
constexpr int FRAMES = 150;
constexpr int WARM_UP_FRAMES = 10;  // first paths get planned
const Vector3 DESTINATION{0, 0, 90};

// Agents in a square grid centred on (0, -40).
std::vector<Vector3> Starts(int count) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i)
        out.push_back({(i % side - side * 0.5f) * SPACING, 0, -40 + (i / side - side * 0.5f) * SPACING});
    return out;
}

Scene* BuildFloor() {
    Scene* scene = SceneManager::CreateScene("Bench");
    NavMeshBuildSettings settings;
    settings.cellSize = 0.3f;  // coarse enough to build a 200 m floor quickly; the crowd's cost does not depend on it
    NavMesh::BuildForScene(
        scene, {NavMeshBuildSource::Box(Matrix4x4::Translate({0, -0.1f, 0}), {FLOOR_SIZE, 0.2f, FLOOR_SIZE})},
        settings);
    return scene;
}

// The capacity the engine's crowd grows to for this many agents, so that the bare crowd
// is the same size.
int CrowdCapacity(int count) {
    int c = 64;
    while (c < count) c *= 2;
    return c;
}

void BM_EngineAgents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Debug::SetDefaultSinkEnabled(false);
    Engine engine;
    BuildFloor();
    for (const Vector3& p : Starts(count)) {
        auto* go = GameObject::Create("Agent");
        go->transform()->SetPosition(p);
        auto* agent = go->AddComponent<NavMeshAgent>();
        if (!agent->SetDestination(DESTINATION)) state.SkipWithError("agent not on the mesh");
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.Step(DT);
    for (auto _ : state) engine.Step(DT);
    state.counters["agents"] = count;
    state.counters["us_per_agent"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_BareCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Debug::SetDefaultSinkEnabled(false);
    Engine engine;  // only to build the same mesh; the crowd below knows nothing of it
    BuildFloor();
    dtNavMesh* mesh = navigation_detail::NavigationWorld::Current()->mesh();
    dtNavMeshQuery* query = navigation_detail::NavigationWorld::Current()->query();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(CrowdCapacity(count), 0.5f, mesh);
    navigation_detail::ConfigureCrowd(*crowd);
    NavMeshAgent defaults;
    dtCrowdAgentParams params;
    navigation_detail::FillAgentParams(defaults.radius, defaults.height, defaults.speed, defaults.acceleration,
                                       static_cast<int>(defaults.obstacleAvoidanceType), 0, nullptr, params);
    const float ext[3] = {1, 2, 1};
    dtQueryFilter filter;
    navigation_detail::SetupFilter(NavMesh::AllAreas, filter);
    dtPolyRef targetRef = 0;
    float target[3];
    query->findNearestPoly(&DESTINATION.x, ext, &filter, &targetRef, target);
    for (const Vector3& p : Starts(count)) {
        dtPolyRef ref = 0;
        float at[3];
        query->findNearestPoly(&p.x, ext, &filter, &ref, at);
        int idx = crowd->addAgent(at, &params);
        if (idx < 0 || !crowd->requestMoveTarget(idx, targetRef, target)) state.SkipWithError("agent not added");
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) crowd->update(DT, nullptr);
    for (auto _ : state) crowd->update(DT, nullptr);
    state.counters["agents"] = count;
    state.counters["us_per_agent"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    dtFreeCrowd(crowd);
}

}  // namespace

BENCHMARK(BM_BareCrowd)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAgents)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
