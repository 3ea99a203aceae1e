// Turret target searches: one round (every turret searches once) for 500 turrets over 5,000
// enemies through the shared grid, against a scan of the tag list per turret (every pair).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/nearest_tagged.h"
#include "game/turret.h"

using namespace engine;

namespace {

// Enemies and turrets spread evenly over a square field.
struct Field {
    explicit Field(int turretCount, int enemyCount, float side) {
        std::mt19937 random(42);
        std::uniform_real_distribution<float> coord(-side / 2, side / 2);
        for (int i = 0; i < enemyCount; ++i) {
            GameObject* go = GameObject::Create("Enemy");
            go->SetTag("Enemy");
            go->transform()->SetPosition({coord(random), 0, coord(random)});
            enemies.push_back(go);
        }
        for (int i = 0; i < turretCount; ++i) {
            GameObject* go = GameObject::Create("Turret");
            go->SetTag("Turret");
            go->transform()->SetPosition({coord(random), 0, coord(random)});
            turrets.push_back(go->AddComponent<Turret>());
        }
    }

    // What a frame does to the searches: something moved, so the first search starts afresh.
    void MoveOneEnemy() {
        Transform* t = enemies[moved++ % enemies.size()]->transform();
        t->SetPosition(t->position() + Vector3(0.01f, 0, 0));
    }

    Engine engine;
    std::vector<GameObject*> enemies;
    std::vector<Turret*> turrets;
    size_t moved = 0;
};

void Counters(benchmark::State& state, const Field& field, int found) {
    state.counters["turrets"] = static_cast<double>(field.turrets.size());
    state.counters["enemies"] = static_cast<double>(field.enemies.size());
    state.counters["targeted"] = found;
}

void BM_SearchRound(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<float>(state.range(2)));
    int found = 0;
    for (auto _ : state) {
        field.MoveOneEnemy();
        found = 0;
        for (Turret* turret : field.turrets) {
            turret->UpdateTarget();
            found += turret->target ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    Counters(state, field, found);
}

void BM_BruteForceRound(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<float>(state.range(2)));
    int found = 0;
    for (auto _ : state) {
        field.MoveOneEnemy();
        found = 0;
        for (Turret* turret : field.turrets) {
            const NearestTagged n = FindNearestTagged(turret->enemyTag, turret->transform()->position());
            turret->target = n.object && n.distance <= turret->range ? n.object->transform() : nullptr;
            found += turret->target ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    Counters(state, field, found);
}

// 500 turrets, 5,000 enemies, on fields of 400 and 150 units a side: about 22 and 157 enemies
// within a turret's range of 15.
#define TURRET_FIELDS Args({500, 5000, 400})->Args({500, 5000, 150})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_SearchRound)->TURRET_FIELDS;
BENCHMARK(BM_BruteForceRound)->TURRET_FIELDS;
// Every enemy within reach of every turret: the grid cannot help, but must not cost more.
BENCHMARK(BM_SearchRound)->Args({500, 5000, 10})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceRound)->Args({500, 5000, 10})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
