// A stat read through the formula layer against the bare evaluator: GetStat of a stat whose
// formula reads three other stats, each with a formula of its own (nothing is cached, so every
// read substitutes four formulas), and the evaluation of the arithmetic text that those four
// formulas amount to.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/serialization/asset_registry.h"
#include "framework/core/math/expression_evaluator.h"
#include "framework/stats/stats.h"

namespace {

using namespace Orvane::Stats;

// The arithmetic the stat read amounts to, written out.
const char* const ARITHMETIC = "(10*1.5+2)*2+(8*1.2+1)+(20+3*0.5)/2";

struct World {
    engine::Engine engine;
    engine::ObjectPtr<DatabaseStats> database = engine::MakeObject<DatabaseStats>();
    engine::ObjectPtr<StatsAsset> stats = engine::MakeObject<StatsAsset>();
    std::vector<engine::ObjectPtr<engine::Object>> keep;
    Stats* component = nullptr;

    void Add(const std::string& name, float base, const std::string& formula) {
        auto asset = engine::MakeObject<StatAsset>();
        asset->uniqueID = "3f2a9c10-5b7e-4d21-8c43-" + std::to_string(100000000000 + keep.size());
        asset->stat.uniqueName = name;
        asset->stat.baseValue = base;
        auto f = engine::MakeObject<FormulaAsset>();
        f->formula.formula = formula;
        asset->stat.formula = f.get();
        stats->stats.emplace_back(asset.get());
        keep.push_back(asset);
        keep.push_back(f);
    }

    World() {
        Add("strength", 10, "this[value]*1.5+2");
        Add("agility", 8, "this[value]*1.2+1");
        Add("vitality", 20, "this[value]+3*0.5");
        Add("power", 0, "stat[strength]*2+stat[agility]+stat[vitality]/2");
        database->statsAsset = stats.get();
        engine::AssetRegistry::Register("Resources/Orvane/Databases/DatabaseStats.asset.json", database);
        component = engine::GameObject::Create("Hero")->AddComponent<Stats>();
        const float layered = component->GetStat("power");
        const float direct = Orvane::Core::ExpressionEvaluator::Evaluate(ARITHMETIC);
        if (std::fabs(layered - direct) > 1e-4f) {
            std::fprintf(stderr, "the stat reads %g, the arithmetic gives %g\n", layered, direct);
            std::abort();
        }
    }
    ~World() { engine::AssetRegistry::ClearCache(); }
};

void BM_GetStatOfThreeFormulaStats(benchmark::State& state) {
    World world;
    for (auto _ : state) benchmark::DoNotOptimize(world.component->GetStat("power"));
}
BENCHMARK(BM_GetStatOfThreeFormulaStats);

void BM_EvaluateTheSameArithmetic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Orvane::Core::ExpressionEvaluator::Evaluate(ARITHMETIC));
}
BENCHMARK(BM_EvaluateTheSameArithmetic);

// One formula with no stat behind it, for the cost of one substitution pass.
void BM_CalculateOneFormula(benchmark::State& state) {
    Formula formula;
    formula.formula = "this[value]*1.5+2";
    for (auto _ : state) benchmark::DoNotOptimize(formula.Calculate(10, nullptr, nullptr));
}
BENCHMARK(BM_CalculateOneFormula);

}  // namespace

BENCHMARK_MAIN();
