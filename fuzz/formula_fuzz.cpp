// Stat formulas: the substitution layer over the arithmetic evaluator, with no sides to read.
// The first byte picks the value "this[value]" stands for.
#include "engine/core/format.h"
#include "framework/core/math/evaluation_error.h"
#include "framework/stats/formula.h"
#include "fuzz/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    if (size == 0) return 0;
    Orvane::Stats::Formula formula;
    formula.formula = fuzz::Text(data + 1, size - 1);
    try {
        (void)formula.Calculate(static_cast<float>(data[0]) - 100.0f, nullptr, nullptr);
    } catch (const Orvane::Core::Math::EvaluationError&) {
    } catch (const engine::FormatError&) {}
    return 0;
}
