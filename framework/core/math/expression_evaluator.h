// The framework's entry point for arithmetic text (formulas, variable arithmetic).
#pragma once

#include <string_view>

#include "framework/core/math/evaluation_error.h"

namespace Orvane::Core {

struct ExpressionEvaluator {
    // The single-precision value of text made of numbers ("." decimal point, whatever the
    // locale), + - * /, unary signs and parentheses. Throws Math::EvaluationError on malformed
    // text; division by zero gives an infinity or NaN, not an error.
    static float Evaluate(std::string_view text);
};

}  // namespace Orvane::Core
