// Costs of the frame loop: per Update call, per idle behaviour (none expected), per routine
// resume, and per object created and destroyed.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
public:
    int count = 0;
    void Update() override { ++count; }
};

class Idle : public Behaviour {};  // no per-frame override: must not be visited

class Host : public Behaviour {};

Routine Forever(int64_t& resumed) {
    for (;;) {
        ++resumed;
        co_yield nullptr;
    }
}

// The floor for routines: a bare C++20 coroutine that yields forever, resumed by hand.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::nullptr_t) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

Bare BareForever(int64_t& resumed) {
    for (;;) {
        ++resumed;
        co_yield nullptr;
    }
}

// "per_call" is the frame time divided by the number of behaviours or routines visited.
void PerItem(benchmark::State& state, int64_t items) {
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StepWithUpdaters(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<Ticker*> tickers;
    for (int i = 0; i < n; ++i) tickers.push_back(GameObject::Create("ticker")->AddComponent<Ticker>());
    engine.Step(0.02);  // Start
    for (auto _ : state) engine.Step(0.02);
    benchmark::DoNotOptimize(tickers.back()->count);
    PerItem(state, n);
}
BENCHMARK(BM_StepWithUpdaters)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The frame cost with idle behaviours should match the empty engine's (Arg 0).
void BM_StepWithIdleBehaviours(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    engine.Step(0.02);
    for (auto _ : state) engine.Step(0.02);
    state.counters["visited"] = static_cast<double>(engine.UpdateListSize());
}
BENCHMARK(BM_StepWithIdleBehaviours)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Routines that yield null forever: each frame resumes every one of them once.
void BM_RoutineResume(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    const int perHost = 100;
    int64_t resumed = 0;
    std::vector<Host*> hosts;
    for (int i = 0; i < n; i += perHost) {
        Host* host = GameObject::Create("host")->AddComponent<Host>();
        for (int j = 0; j < perHost && i + j < n; ++j) (void)host->StartCoroutine(Forever(resumed));
        hosts.push_back(host);
    }
    engine.Step(0.02);
    const int64_t before = resumed;
    for (auto _ : state) engine.Step(0.02);
    if (resumed - before != static_cast<int64_t>(n) * state.iterations())
        state.SkipWithError("not every routine resumed");
    PerItem(state, n);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_BareCoroutineResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int64_t resumed = 0;
    std::vector<std::coroutine_handle<>> handles;
    for (int i = 0; i < n; ++i) handles.push_back(BareForever(resumed).handle);
    for (auto _ : state)
        for (std::coroutine_handle<> h : handles) h.resume();
    if (resumed != static_cast<int64_t>(n) * state.iterations()) state.SkipWithError("not every coroutine resumed");
    for (std::coroutine_handle<> h : handles) h.destroy();
    PerItem(state, n);
}
BENCHMARK(BM_BareCoroutineResume)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Create N objects (optionally with an updating behaviour), Destroy each, then one Step.
void BM_CreateDestroy(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    const bool withBehaviour = state.range(1) != 0;
    std::vector<GameObject*> objects(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("temp");
            if (withBehaviour) go->AddComponent<Ticker>();
            objects[static_cast<size_t>(i)] = go;
        }
        for (GameObject* go : objects) Object::Destroy(go);
        engine.Step(0.02);
    }
    PerItem(state, n);
}
BENCHMARK(BM_CreateDestroy)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
