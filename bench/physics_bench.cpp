// Raycasts per second against 1,000 static box colliders in a random layout (fixed seed),
// with and without the per-query transform sync, plus the cost of a fixed step of that scene,
// and a fixed step of a dense crowd of moving kinematic bodies (a wave around the bus).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

constexpr int BOXES = 1000;
constexpr int RAYS = 4096;

// 1,000 boxes of 0.5 to 3 m, turned at random, in a 200 x 20 x 200 m field; rays from random
// points of the field in random directions, 100 m long.
struct Scene {
    engine::Engine engine;
    std::vector<Ray> rays;

    Scene() {
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> x(-100, 100), y(0, 20), size(0.5f, 3), angle(0, 360), unit(-1, 1);
        for (int i = 0; i < BOXES; ++i) {
            auto* go = engine::GameObject::Create("Box");
            go->transform()->SetPositionAndRotation({x(random), y(random), x(random)},
                                                    Quaternion::Euler(angle(random), angle(random), angle(random)));
            go->AddComponent<engine::BoxCollider>()->size = {size(random), size(random), size(random)};
        }
        for (int i = 0; i < RAYS; ++i) {
            Vector3 d(unit(random), unit(random) * 0.2f, unit(random));
            if (d.sqrMagnitude() < 1e-4f) d = Vector3::forward;
            rays.emplace_back(Vector3(x(random), y(random), x(random)), d);
        }
        engine.Step(0.02);  // one step: every collider settled
    }
};

Scene& TheScene() {
    static auto* scene = new Scene();  // one engine for every benchmark of the run
    return *scene;
}

void BM_RaycastNearest(benchmark::State& state) {
    Scene& scene = TheScene();
    Physics::SetAutoSyncTransforms(state.range(0) != 0);
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        hits += Physics::Raycast(scene.rays[i++ % RAYS], hit, 100.0f);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["rays_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Physics::SetAutoSyncTransforms(true);
}
BENCHMARK(BM_RaycastNearest)->Arg(1)->Arg(0)->ArgName("autoSync");

void BM_RaycastAll(benchmark::State& state) {
    Scene& scene = TheScene();
    size_t i = 0;
    for (auto _ : state) {
        auto hits = Physics::RaycastAll(scene.rays[i++ % RAYS], 100.0f);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["rays_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastAll);

void BM_SphereCast(benchmark::State& state) {
    Scene& scene = TheScene();
    size_t i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Ray& r = scene.rays[i++ % RAYS];
        benchmark::DoNotOptimize(Physics::SphereCast(r.origin, 0.5f, r.direction, hit, 100.0f));
    }
    state.counters["casts_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SphereCast);

// A fixed step of the static scene: what the 1,000 idle colliders cost per step.
void BM_FixedStepOfStaticScene(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) scene.engine.Step(0.02);
}
BENCHMARK(BM_FixedStepOfStaticScene);

// N kinematic capsule bodies packed about 1.3 m apart, each moved a little before every step (the
// moves untimed). Second argument 1: on a layer that ignores itself, so that their pairs stop at
// the broadphase's layer bits; 0: on the default layer, where every neighbouring pair reaches the
// pair filter and is refused there (two kinematic bodies never collide). "us_per_body" is the step
// divided by N.
void BM_KinematicCrowdStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool ignoreSelf = state.range(1) != 0;
    constexpr int CROWD_LAYER = 8;
    engine::Engine engine;
    if (ignoreSelf) Physics::IgnoreLayerCollision(CROWD_LAYER, CROWD_LAYER);
    std::mt19937 random(7);
    const float half = std::sqrt(static_cast<float>(n)) * 0.65f;
    std::uniform_real_distribution<float> spread(-half, half), step(-0.02f, 0.02f);
    std::vector<engine::Transform*> bodies;
    for (int i = 0; i < n; ++i) {
        auto* go = engine::GameObject::Create("Walker");
        go->layer = ignoreSelf ? CROWD_LAYER : 0;
        go->transform()->SetPosition({spread(random), 1, spread(random)});
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        bodies.push_back(go->transform());
    }
    engine.Step(0.02);
    const int stepsBefore = Physics::stepCount();
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::Transform* t : bodies) t->SetPosition(t->position() + Vector3(step(random), 0, step(random)));
        state.ResumeTiming();
        engine.Step(0.02);
    }
    if (Physics::stepCount() - stepsBefore != state.iterations()) state.SkipWithError("not one physics step a frame");
    state.counters["us_per_body"] = benchmark::Counter(
        static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KinematicCrowdStep)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->ArgNames({"bodies", "ignoreSelf"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
