// Arithmetic text: the one-shot evaluator and the tree parser must agree, value for value and
// failure for failure.
#include <cmath>
#include <cstring>

#include "framework/core/math/evaluation_error.h"
#include "framework/core/math/expression.h"
#include "framework/core/math/parser.h"
#include "fuzz/fuzz_host.h"

using namespace Orvane::Core::Math;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    bool oneShotFailed = false, treeFailed = false;
    float oneShot = 0, tree = 0;
    try {
        // Only EvaluationError counts as a failed evaluation; any other exception escapes and ends
        // the run.
        oneShot = Expression::Evaluate(text);
    } catch (const EvaluationError&) {
        oneShotFailed = true;
    }
    try {
        // Construction sits inside the try too, so an error thrown there counts like one from
        // Evaluate.
        Parser parser(text);
        tree = parser.Evaluate();
    } catch (const EvaluationError&) {
        treeFailed = true;
    }
    if (oneShotFailed != treeFailed) __builtin_trap();
    // Bytes are compared, so 0.0 against -0.0 traps although == calls them equal; two NaNs pass
    // whatever their bits.
    if (!oneShotFailed && !(std::isnan(oneShot) && std::isnan(tree)) && std::memcmp(&oneShot, &tree, sizeof tree) != 0)
        __builtin_trap();
    return 0;
}
