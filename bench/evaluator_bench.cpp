// Parse-and-evaluate cost of short formulas: our evaluator (one-shot and syntax tree) side by
// side with muparser on the same texts. muparser gets its best case: one parser object reused,
// only SetExpr + Eval per iteration.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/math/expression_evaluator.h"
#include "framework/core/math/parser.h"

namespace {

const char* const FORMULAS[] = {
    "100 + 25 * 2.5 - (3 / 4)",
    "(1+2)*(3+4)/5",
    "-5+3*2-(8/4)",
    "0.5*10+3.25*(2-1)/4",
    "2*((3+4)*(5-1))-7/2+(((1.5)))",
    "12",
};
constexpr int FORMULA_COUNT = sizeof FORMULAS / sizeof FORMULAS[0];

void Label(benchmark::State& state) { state.SetLabel(FORMULAS[state.range(0)]); }

// Both sides must compute the same values, or the comparison means nothing.
void CheckAgreement() {
    static const bool checked = [] {
        mu::Parser parser;
        for (const char* text : FORMULAS) {
            parser.SetExpr(text);
            const double theirs = parser.Eval();
            const float ours = Orvane::Core::ExpressionEvaluator::Evaluate(text);
            if (std::fabs(theirs - ours) > 1e-4 * std::fmax(1.0, std::fabs(theirs))) {
                std::fprintf(stderr, "disagreement on %s: %g vs %g\n", text, static_cast<double>(ours), theirs);
                std::abort();
            }
        }
        return true;
    }();
    (void)checked;
}

void BM_Orvane_Evaluate(benchmark::State& state) {
    CheckAgreement();
    const std::string text = FORMULAS[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Orvane::Core::ExpressionEvaluator::Evaluate(text));
    }
    Label(state);
}
BENCHMARK(BM_Orvane_Evaluate)->DenseRange(0, FORMULA_COUNT - 1);

void BM_Orvane_ParseTree(benchmark::State& state) {
    const std::string text = FORMULAS[state.range(0)];
    for (auto _ : state) {
        Orvane::Core::Math::Parser parser(text);
        benchmark::DoNotOptimize(parser.Evaluate());
    }
    Label(state);
}
BENCHMARK(BM_Orvane_ParseTree)->DenseRange(0, FORMULA_COUNT - 1);

void BM_MuParser_SetExprEval(benchmark::State& state) {
    CheckAgreement();
    const std::string text = FORMULAS[state.range(0)];
    mu::Parser parser;
    for (auto _ : state) {
        parser.SetExpr(text);
        benchmark::DoNotOptimize(parser.Eval());
    }
    Label(state);
}
BENCHMARK(BM_MuParser_SetExprEval)->DenseRange(0, FORMULA_COUNT - 1);

// What a caller without a cached parser object pays.
void BM_MuParser_ConstructSetExprEval(benchmark::State& state) {
    const std::string text = FORMULAS[state.range(0)];
    for (auto _ : state) {
        mu::Parser parser;
        parser.SetExpr(text);
        benchmark::DoNotOptimize(parser.Eval());
    }
    Label(state);
}
BENCHMARK(BM_MuParser_ConstructSetExprEval)->DenseRange(0, FORMULA_COUNT - 1);

}  // namespace

BENCHMARK_MAIN();
