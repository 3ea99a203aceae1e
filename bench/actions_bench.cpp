// Throughput of the action runtime: instant actions through one list run, and the cost of a
// run whose every action takes one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/catalogue/flow_actions.h"
#include "framework/core/actions.h"

namespace {

using namespace Orvane::Core;

// The base behaviour of an action: not instant, a routine that yields 0 once.
class NextFrameAction : public IAction {
    ENGINE_OBJECT(NextFrameAction, IAction)
};
ENGINE_DEFINE_TYPE(NextFrameAction, "Bench.NextFrameAction") {}

template <class A> Actions* MakeList(int count) {
    engine::GameObject* go = engine::GameObject::Create("List");
    auto* actions = go->AddComponent<Actions>();
    actions->actionsList->actions.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) actions->actionsList->actions.emplace_back(go->AddComponent<A>());
    return actions;
}

// One Execute runs all 1,000 comments before it returns; items/s is actions per second.
void BM_InstantActions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    Actions* actions = MakeList<ActionComment>(count);
    actions->Execute();  // creates the routine host outside the loop
    for (auto _ : state) {
        actions->Execute();
        benchmark::DoNotOptimize(actions->actionsList->isExecuting);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InstantActions)->Arg(1000);

// A whole run of 10,000 one-frame actions: 10,000 engine frames. Compare with the empty
// frames below for the share of the runtime.
void BM_OneFramePerAction(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    Actions* actions = MakeList<NextFrameAction>(count);
    for (auto _ : state) {
        actions->Execute();
        int frames = 0;
        while (actions->actionsList->isExecuting) {
            engine.Step(0.02);
            ++frames;
        }
        if (frames != count) state.SkipWithError("the run did not take one frame per action");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OneFramePerAction)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EmptyFrames(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    MakeList<NextFrameAction>(count);  // the same objects, idle
    for (auto _ : state)
        for (int i = 0; i < count; ++i) engine.Step(0.02);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EmptyFrames)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
