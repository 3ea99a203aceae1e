// Frame time of the real Level 1 under a wave of N enemies (1,000 when drawn): the level loaded as
// the program loads it, a cannon on every build node, N copies of the level's own enemy templates
// spread over its navigation mesh. Simulation (the frame without drawing), drawing (1280x720 off
// screen, waiting for the renderer) and the whole frame are timed apart, and so are destroying
// one enemy and spawning one with N alive.
//
// The level plays until its spawner sends the first enemy of wave 1 (the countdown panel then
// hides, as in play), and the benchmark's enemies join that wave. The wave spawner is left
// running: it finishes sending wave 1 (a handful of walkers, counted in "levelSpawned") and then
// idles, since it only counts down to the next wave once no enemy lives. The population is held
// at N: enemies killed by the cannons or lost at the bus are replaced between timed frames
// (timing paused), at random points of the mesh.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math/bounds.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"
#include "engine/input/simulated_input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/graphics.h"
#include "engine/render/offscreen_surface.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/instantiate.h"
#include "framework/variables/variables_manager.h"
#include "game/host/game_host.h"
#include "game/node.h"
#include "game/wave_spawner2.h"
#include "tests/support/temp_folder.h"

namespace bench_level {

namespace fs = std::filesystem;
using namespace engine;
using Orvane::Variables::VariablesManager;

constexpr const char* LEVEL = "Level1";
constexpr const char* ENEMY_TAG = "Enemy";
constexpr const char* BULLET_TAG = "Bullet";
constexpr const char* TURRET_TAG = "Turret";
constexpr int DRAWN_ENEMIES = 1000;  // the drawing benchmarks' wave
constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr double DT = 0.02;
// Starts, first paths, first target searches and the first volleys before anything is timed.
constexpr int WARM_UP_FRAMES = 25;
// The level's countdown to wave 1 is a few seconds; give up on a level that never sends it.
constexpr int FIRST_WAVE_MAX_FRAMES = 3000;
// An enemy placed this close to the bus would walk into it on its first frames.
constexpr float BUS_CLEARANCE = 8;
// How far a random point of the ground's area may be from the mesh and still count as on it.
constexpr float MESH_SNAP = 1;
constexpr int SEED = 7;
// Enough money for every node's cannon, and a bus that survives the whole run: the level stays
// in play instead of showing its lose panel a second into the wave.
constexpr float PLENTY = 1e7f;
constexpr int LOG_LINES_SHOWN = 10;

// Writes a global in its own kind (the level's numbers may be ints or floats).
void SetNumber(const char* name, float value) {
    Value old = VariablesManager::GetGlobal(name);
    if (old.Is(Value::Kind::Int)) VariablesManager::SetGlobal(name, Value(static_cast<int>(value)));
    else VariablesManager::SetGlobal(name, Value(value));
}

// The program's setup around one loaded level (as app/runner.cpp does it): player data in a
// temporary folder, the build list as the scene source, simulated input, the save manager.
class LevelRun {
public:
    explicit LevelRun(int enemies) : enemies_(enemies) {
        Debug::SetDefaultSinkEnabled(false);
        logKey_ = Debug::AddSink([this](const LogEntry& e) {
            if (e.type == LogType::Info) return;
            if (++problems_ <= LOG_LINES_SHOWN)
                std::fprintf(stderr, "[%s] %s\n", LogTypeName(e.type), e.message.c_str());
        });
        try {
            temp_.emplace("busdefense-level-bench");
        } catch (const std::exception& e) {
            error_ = e.what();
            return;
        }
        const fs::path tempDir = temp_->path();
        GameHostOptions wiring;
        wiring.seed = SEED;
        wiring.dataDir = tempDir / "data";
        wiring.input = &input_;
        // The phase clocks go in first, ahead of the hooks that modules add as the level loads.
        wiring.onEngine = [this](Engine& engine) {
            engine.AddPhaseHook(FramePhase::Input, [this] { Mark(0); });
            engine.AddPhaseHook(FramePhase::Pointer, [this] { Mark(1); });
            engine.AddPhaseHook(FramePhase::AfterUpdate, [this] { Mark(2); });
            engine.AddPhaseHook(FramePhase::Render, [this] { Mark(4); });
            engine.AddPhaseHook(FramePhase::FrameEnd, [this] { Mark(5); });
        };
        wiring.scenes = GameHostOptions::Scenes::Required;
        host_.emplace(std::move(wiring));
        engine_ = &host_->engine();
        // The project's layers (enemies ignore one another), as the program reads them.
        const std::string physicsError = Physics::LoadSettings((AssetRegistry::Root() / "physics.json").string());
        if (!physicsError.empty()) {
            error_ = physicsError;
            return;
        }
        if (host_->dataFolder().empty() || !host_->prefsOnDisk()) {
            error_ = "cannot open the preference store in " + (tempDir / "data").string();
            return;
        }
        if (!engine_->LoadSceneNow(LEVEL)) {
            error_ = std::string("cannot load ") + LEVEL + " (see the log above)";
            return;
        }
        // After the crowd's hook, which the navigation mesh built on load has added.
        engine_->AddPhaseHook(FramePhase::AfterUpdate, [this] { Mark(3); });
        if (!StartFirstWave() || !Populate()) return;
        for (int i = 0; i < WARM_UP_FRAMES; ++i) Frame();
    }

    ~LevelRun() {
        Graphics::SetSurface(nullptr);
        surface_.reset();
        if (engine_) engine_->Quit();
        host_.reset();
        Debug::RemoveSink(logKey_);
        Debug::SetDefaultSinkEnabled(true);
        temp_.reset();
    }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Engine& engine() { return *engine_; }

    bool AttachSurface() {
        surface_ = OffscreenSurface::Create(WIDTH, HEIGHT, error_);
        if (!surface_) {
            error_ = "no off-screen OpenGL context: " + error_;
            return false;
        }
        Graphics::SetSurface(surface_.get());
        return true;
    }
    const std::string& surfaceDescription() const { return surface_->description(); }

    // One frame, then the wave brought back to full strength (outside the timed part).
    void Frame() {
        engine_->Step(DT);
        Refill();
    }

    // Counts what the last frame left, then replaces the enemies it lost.
    void Refill() {
        int alive = CountEnemies();
        frames_ += 1;
        aliveSum_ += alive;
        bulletSum_ += CountActive(BULLET_TAG);
        for (; alive < enemies_; ++alive) {
            if (!Place()) break;
            replaced_ += 1;
        }
    }

    // A living enemy at random (none when there is none).
    GameObject* AnyEnemy() {
        const auto& tagged = GameObject::TaggedObjects(ENEMY_TAG);
        if (tagged.empty()) return nullptr;
        std::uniform_int_distribution<size_t> pick(0, tagged.size() - 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            GameObject* go = tagged[pick(random_)];
            if (go->activeInHierarchy() && go->scene() != engine_->templateScene()) return go;
        }
        return nullptr;
    }
    bool PlaceOne() { return Place(); }
    int Alive() { return CountEnemies(); }

    void ResetCounts() {
        frames_ = 0, aliveSum_ = 0, bulletSum_ = 0, replaced_ = 0, levelSpawned_ = 0;
        killsAtReset_ = Global("Total-Kill");
        phaseMs_.fill(0);
    }

    // Per-frame figures over the frames since ResetCounts; with none, the state of the level.
    void Report(benchmark::State& state) {
        state.counters["turrets"] = CountActive(TURRET_TAG);
        state.counters["logProblems"] = problems_;
        if (frames_ == 0) {
            state.counters["enemies"] = CountEnemies();
            state.counters["bullets"] = CountActive(BULLET_TAG);
            return;
        }
        const double frames = static_cast<double>(frames_);
        // Where a frame's time goes, in milliseconds per frame.
        static constexpr const char* PHASES[PHASE_COUNT] = {
            "start+fixed_ms",  // Start, FixedUpdate, physics steps, contacts and triggers
            "pointer+update_ms",  // pointer and UI events, Update (agents' destinations)
            "crowd_ms",  // the navigation crowd moving every agent
            "routines+late_ms",  // routines, Invoke (turret searches), LateUpdate (aim, fire)
            "draw+destroys_ms"};  // drawing when there is a surface, end of frame, destroys
        for (int i = 0; i < PHASE_COUNT; ++i) state.counters[PHASES[i]] = phaseMs_[i] / frames;
        // Alive at the end of a frame, before the losses are replaced.
        state.counters["enemies"] = aliveSum_ / frames;
        state.counters["replaced"] = static_cast<double>(replaced_) / frames;
        state.counters["bullets"] = bulletSum_ / frames;
        state.counters["kills"] = (Global("Total-Kill") - killsAtReset_) / frames;
        // Enemies that the level's own spawner sent in the measured frames.
        state.counters["levelSpawned"] = static_cast<double>(levelSpawned_);
    }

private:
    static constexpr int PHASE_COUNT = 5;
    using Clock = std::chrono::steady_clock;

    // Mark n closes phase n - 1 of the frame (mark 0 opens the frame).
    void Mark(int n) {
        const Clock::time_point now = Clock::now();
        if (n > 0) phaseMs_[n - 1] += std::chrono::duration<double, std::milli>(now - marks_[n - 1]).count();
        marks_[n] = now;
    }

    // Living enemies, noting those that the benchmark did not place.
    int CountEnemies() {
        int alive = 0;
        for (GameObject* go : GameObject::TaggedObjects(ENEMY_TAG)) {
            if (!go->activeInHierarchy() || go->scene() == engine_->templateScene()) continue;
            alive += 1;
            if (!placed_.count(go->GetInstanceID()) && levelSeen_.insert(go->GetInstanceID()).second)
                levelSpawned_ += 1;
        }
        return alive;
    }

    static int CountActive(const char* tag) {
        int n = 0;
        for (GameObject* go : GameObject::TaggedObjects(tag)) n += go->activeInHierarchy() ? 1 : 0;
        return n;
    }

    static float Global(const char* name) {
        Value v = VariablesManager::GetGlobal(name);
        return v.Is(Value::Kind::Float) || v.Is(Value::Kind::Int) ? v.AsFloat() : 0;
    }

    bool StartFirstWave() {
        auto spawners = FindObjectsOfType<WaveSpawner2>();
        if (spawners.empty()) return Fail(std::string(LEVEL) + " has no WaveSpawner2");
        spawner_ = spawners.front();
        engine_->Step(DT);  // Start: the level's spawner resets its count of the living here
        for (int i = 0; WaveSpawner2::EnemiesAlive == 0; ++i) {
            if (i == FIRST_WAVE_MAX_FRAMES) return Fail(std::string(LEVEL) + " never sent its first wave");
            engine_->Step(DT);
        }
        return true;
    }

    bool Populate() {
        WaveSpawner2* spawner = spawner_.Get();
        if (!spawner) return Fail(std::string(LEVEL) + "'s WaveSpawner2 is gone");
        // The level's mix: every template as often as its waves send it.
        for (const Wave& wave : spawner->waves)
            for (int g = 0; g < Wave::GROUPS; ++g)
                if (GameObject* t = wave.Enemy(g))
                    for (int i = 0; i < wave.Count(g); ++i) roster_.emplace_back(t);
        if (roster_.empty()) return Fail(std::string(LEVEL) + "'s waves name no enemy template");

        // The walkable area: the navigation-static colliders of the level.
        bool any = false;
        for (Collider* c : FindObjectsOfType<Collider>()) {
            if (!c->gameObject()->navigationStatic) continue;
            Bounds b = c->bounds();
            if (!any) area_ = b;
            else area_.Encapsulate(b);
            any = true;
        }
        if (!any || !NavMesh::HasMesh(SceneManager::GetActiveScene()))
            return Fail(std::string(LEVEL) + " has no navigation mesh");
        if (GameObject* bus = GameObject::FindWithTag("Bus")) bus_ = bus->transform()->position();

        SetNumber("Money", PLENTY);
        SetNumber("Bus-Life", PLENTY);
        for (Node* node : FindObjectsOfType<Node>()) node->OnMouseDown();  // a tap on every build node

        for (int i = WaveSpawner2::EnemiesAlive; i < enemies_; ++i)
            if (!Place()) return Fail("no point of the navigation mesh found for an enemy");
        return true;
    }

    // One enemy of the roster at a random free point of the mesh, counted alive as a spawn is.
    bool Place() {
        std::uniform_real_distribution<float> x(area_.min().x, area_.max().x), z(area_.min().z, area_.max().z);
        for (int attempt = 0; attempt < 100; ++attempt) {
            Vector3 p(x(random_), 0, z(random_));
            if (Vector3::Distance(Vector3(p.x, 0, p.z), Vector3(bus_.x, 0, bus_.z)) < BUS_CLEARANCE) continue;
            NavMeshHit hit;
            if (!NavMesh::SamplePosition(p, hit, MESH_SNAP, NavMesh::AllAreas)) continue;
            GameObject* t = roster_[next_++ % roster_.size()].Get();
            GameObject* e = t ? Instantiate(t, hit.position, Quaternion::Euler(0, Angle(), 0)) : nullptr;
            if (!e) return false;
            WaveSpawner2::EnemiesAlive += 1;
            placed_.insert(e->GetInstanceID());
            return true;
        }
        return false;
    }
    float Angle() { return std::uniform_real_distribution<float>(0, 360)(random_); }

    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    int enemies_;
    std::string error_;
    std::optional<testing_support::TempFolder> temp_;
    int logKey_ = 0;
    int problems_ = 0;
    SimulatedInput input_;
    std::optional<GameHost> host_;
    Engine* engine_ = nullptr;
    std::unique_ptr<OffscreenSurface> surface_;

    Ref<WaveSpawner2> spawner_;
    std::vector<Ref<GameObject>> roster_;
    std::unordered_set<int> placed_, levelSeen_;
    size_t next_ = 0;
    Bounds area_;
    Vector3 bus_;
    std::mt19937 random_{SEED};

    long frames_ = 0;
    double aliveSum_ = 0, bulletSum_ = 0;
    long replaced_ = 0, levelSpawned_ = 0;
    float killsAtReset_ = 0;
    std::array<Clock::time_point, PHASE_COUNT + 1> marks_{};
    std::array<double, PHASE_COUNT> phaseMs_{};
};

void DrawCounters(benchmark::State& state, const LevelRun& level) {
    const FrameStats& s = Graphics::lastFrameStats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["drawn"] = s.renderersDrawn;
    state.counters["culled"] = s.renderersCulled;
    state.counters["triangles"] = s.triangles;
    state.SetLabel(level.surfaceDescription());
}

// Every frame phase but drawing: agents, physics and triggers, turrets, bullets, the level's logic,
// with N enemies; "us_per_enemy" is the frame divided by N.
void BM_LevelSimulation(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    LevelRun level(enemies);
    if (!level.ok()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    level.ResetCounts();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.engine().Step(DT);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        level.Refill();
        state.ResumeTiming();
    }
    level.Report(state);
    state.counters["us_per_enemy"] = seconds * 1e6 / static_cast<double>(state.iterations()) / enemies;
    if (level.Alive() < enemies * 9 / 10) state.SkipWithError("the level lost its enemies");
}

// Destroying one living enemy (at once, as the end of a frame does) and spawning its replacement
// from the level's templates, with N alive: neither should grow with N. Timed apart.
void BM_LevelDestroyAndSpawn(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    LevelRun level(enemies);
    if (!level.ok()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    // The thread's own processor time as well: on a shared machine the wall clock also counts
    // the time other programs had the core.
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double destroySeconds = 0, spawnSeconds = 0, destroyCpu = 0, spawnCpu = 0;
    for (auto _ : state) {
        GameObject* victim = level.AnyEnemy();
        if (!victim) {
            state.SkipWithError("no living enemy to destroy");
            break;
        }
        const Ref<GameObject> held(victim);
        const double cpuStart = cpuNow();
        const auto start = Clock::now();
        Object::DestroyImmediate(victim);
        const auto destroyed = Clock::now();
        const double cpuDestroyed = cpuNow();
        const bool placed = level.PlaceOne();
        const auto spawned = Clock::now();
        const double cpuSpawned = cpuNow();
        if (!placed || held.Get()) {
            state.SkipWithError(placed ? "the enemy outlived its destruction" : "no replacement could be placed");
            break;
        }
        destroySeconds += std::chrono::duration<double>(destroyed - start).count();
        spawnSeconds += std::chrono::duration<double>(spawned - destroyed).count();
        destroyCpu += cpuDestroyed - cpuStart;
        spawnCpu += cpuSpawned - cpuDestroyed;
        state.SetIterationTime(std::chrono::duration<double>(spawned - start).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["destroy_us"] = destroySeconds * 1e6 / n;
    state.counters["spawn_us"] = spawnSeconds * 1e6 / n;
    state.counters["destroy_cpu_us"] = destroyCpu * 1e6 / n;
    state.counters["spawn_cpu_us"] = spawnCpu * 1e6 / n;
    state.counters["enemies"] = level.Alive();
}

// One frame of the warmed-up level drawn again and again, waiting each time for the renderer.
void BM_LevelDrawing(benchmark::State& state) {
    LevelRun level(DRAWN_ENEMIES);
    if (!level.ok() || !level.AttachSurface()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    Graphics::RenderNow();  // warm the caches: shaders, meshes, glyphs
    Graphics::Finish();
    level.ResetCounts();
    for (auto _ : state) {
        Graphics::RenderNow();
        Graphics::Finish();
    }
    DrawCounters(state, level);
    level.Report(state);
}

// Simulation and drawing together, as the window runs them.
void BM_LevelFrame(benchmark::State& state) {
    LevelRun level(DRAWN_ENEMIES);
    if (!level.ok() || !level.AttachSurface()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    level.Frame();  // the first drawn frame fills the caches
    Graphics::Finish();
    level.ResetCounts();
    for (auto _ : state) {
        level.engine().Step(DT);
        Graphics::Finish();
        state.PauseTiming();
        level.Refill();
        state.ResumeTiming();
    }
    DrawCounters(state, level);
    level.Report(state);
}

// Level 1's last wave as a player meets it: its 19 enemies (the animated templates) on the road,
// every frame simulated and drawn at 1280x720, in frames a second. Run on two cores of the software
// renderer (taskset -c 0,1 with LP_NUM_THREADS=2) for the phone-sized figure; "fps" counts frames a
// second of wall time.
constexpr int LAST_WAVE_ENEMIES = 19;

void BM_LevelLastWaveFrame(benchmark::State& state) {
    LevelRun level(LAST_WAVE_ENEMIES);
    if (!level.ok() || !level.AttachSurface()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    level.Frame();
    Graphics::Finish();
    level.ResetCounts();
    for (auto _ : state) {
        level.engine().Step(DT);
        Graphics::Finish();
        state.PauseTiming();
        level.Refill();
        state.ResumeTiming();
    }
    DrawCounters(state, level);
    level.Report(state);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Fixed frame counts: each run loads the level afresh, so letting the library grow the count
// would load it several times over; 250 frames are five seconds of play.
BENCHMARK(BM_LevelSimulation)->Arg(1000)->Arg(5000)->Iterations(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSimulation)->Arg(20000)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelDestroyAndSpawn)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelDrawing)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLastWaveFrame)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace bench_level

BENCHMARK_MAIN();
