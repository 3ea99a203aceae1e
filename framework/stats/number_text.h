// Numbers as formula text: what a clause writes in place of itself, read back by the arithmetic
// evaluator ("." decimal point whatever the locale).
#pragma once

#include <string>
#include <string_view>

namespace Orvane::Stats {

// At most 7 significant digits, in fixed notation even where a general format would switch to an
// exponent (10000000, 0.00001), so that the evaluator reads every finite value back. Infinities
// and NaN are written as the quotients that make them ("(1/0)", "(-1/0)", "(0/0)").
void AppendNumberText(std::string& out, float value);
std::string NumberText(float value);

// A whole number, as the integer clauses write their results.
void AppendIntegerText(std::string& out, long long value);

// The 32-bit integer whose number text `value` has; throws engine::FormatError ("Input string was
// not in a correct format.") when that text is not a plain integer (2.5, or too large).
int ParseIntegerArgument(float value);

}  // namespace Orvane::Stats
