// One-shot evaluation of arithmetic text: + - * /, unary signs, parentheses and decimal
// numbers with a "." point, in single precision.
#pragma once

#include <string_view>

#include "framework/core/math/evaluation_error.h"

namespace Orvane::Core::Math {

struct Expression {
    // Nested parentheses allowed; as in Parser.
    static constexpr int MAX_NESTING = 256;

    // The value of the text, as Parser(text).Evaluate() gives it, computed while parsing (no
    // tree is built). Throws EvaluationError on malformed text. Division by zero is not an
    // error: it gives an infinity or NaN as floats do.
    static float Evaluate(std::string_view expression);
};

}  // namespace Orvane::Core::Math
