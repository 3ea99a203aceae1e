// Cost of the formatting that UI text runs every frame: a custom pattern, the default float
// text, and a date pattern, next to snprintf for scale.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/format.h"

namespace {

// Times text formatting one call per iteration, handing each result to DoNotOptimize so the
// compiler cannot discard the work. The float cases and the wave number change after each call, so
// successive calls see new input.
void BM_FormatCustomPattern(benchmark::State& state) {
    float value = 2.466f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Format("{0:00.00}", value));
        value += 0.001f;
    }
}
BENCHMARK(BM_FormatCustomPattern);

void BM_FormatDefaultFloat(benchmark::State& state) {
    float value = 0.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Format("{0}", value));
        value += 0.37f;
    }
}
BENCHMARK(BM_FormatDefaultFloat);

// Same start and step as BM_FormatDefaultFloat, so the gap between the two shows what going
// through a pattern string costs.
void BM_ToStringFloat(benchmark::State& state) {
    float value = 0.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::ToString(value));
        value += 0.37f;
    }
}
BENCHMARK(BM_ToStringFloat);

void BM_FormatScoreLine(benchmark::State& state) {
    int wave = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Format("Wave {0:D2}  {1,8:#,##0} pts  {2:0.0}s", wave, 1234567, 12.25f));
        ++wave;
    }
}
BENCHMARK(BM_FormatScoreLine);

void BM_FormatDate(benchmark::State& state) {
    // Built outside the loop, so only the formatting is timed.
    const engine::DateTime date(2026, 12, 23, 17, 5, 9);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Format("{0:dd/MM/yyyy HH:mm}", date));
}
BENCHMARK(BM_FormatDate);

void BM_SnprintfFixed(benchmark::State& state) {
    float value = 2.466f;
    char buffer[32];
    for (auto _ : state) {
        // Width 5 counts the point, so 2.466 gives 02.47, the shape that 00.00 asks for in
        // BM_FormatCustomPattern.
        std::snprintf(buffer, sizeof buffer, "%05.2f", static_cast<double>(value));
        benchmark::DoNotOptimize(buffer);
        value += 0.001f;
    }
}
BENCHMARK(BM_SnprintfFixed);

}  // namespace

BENCHMARK_MAIN();
