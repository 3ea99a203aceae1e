// Parse-and-evaluate cost of short formulas: our evaluator (one-shot and syntax tree) side by
// side with muparser on the same texts. muparser gets its best case: one parser object reused,
// only SetExpr + Eval per iteration.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/catalogue/scripting/variable_actions.h"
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

// A formula with a changing number, as ActionVariableMath runs it: "100 + {0} * 2.5" with a new
// value each time. The action's compiled path, the text path it replaces (the numbers written in,
// the text evaluated), and muparser with the value bound to a variable, its best case.
constexpr const char* TEMPLATE = "100 + {0} * 2.5";
constexpr const char* MUPARSER_FORM = "100 + a * 2.5";
constexpr int VALUE_COUNT = 1024;

float ValueAt(int i) { return static_cast<float>(i % VALUE_COUNT) * 0.37f - 150.0f; }

void BM_Formula_Compiled(benchmark::State& state) {
    engine::Engine engine;
    engine::ObjectPtr<Orvane::Variables::ActionVariableMath> math(new Orvane::Variables::ActionVariableMath());
    math->expression = TEMPLATE;
    for (int i = 0; i < VALUE_COUNT; ++i) {
        const float v = ValueAt(i);
        const float reference = Orvane::Core::ExpressionEvaluator::Evaluate(
            Orvane::Variables::ActionVariableMath::Substitute(TEMPLATE, v, 0, 0));
        if (math->Evaluate(v, 0, 0) != reference) {
            state.SkipWithError("the compiled formula disagrees with its text");
            return;
        }
    }
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(math->Evaluate(ValueAt(i++), 0, 0));
    state.SetLabel(TEMPLATE);
}
BENCHMARK(BM_Formula_Compiled);

void BM_Formula_Text(benchmark::State& state) {
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Orvane::Core::ExpressionEvaluator::Evaluate(
            Orvane::Variables::ActionVariableMath::Substitute(TEMPLATE, ValueAt(i++), 0, 0)));
    state.SetLabel(TEMPLATE);
}
BENCHMARK(BM_Formula_Text);

void BM_Formula_MuParserBound(benchmark::State& state) {
    double a = 0;
    mu::Parser parser;
    parser.DefineVar("a", &a);
    parser.SetExpr(MUPARSER_FORM);
    a = ValueAt(1);
    if (std::fabs(parser.Eval() - (100 + ValueAt(1) * 2.5)) > 1e-3) {
        state.SkipWithError("muparser disagrees");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        a = ValueAt(i++);
        benchmark::DoNotOptimize(parser.Eval());
    }
    state.SetLabel(MUPARSER_FORM);
}
BENCHMARK(BM_Formula_MuParserBound);

}  // namespace

BENCHMARK_MAIN();
