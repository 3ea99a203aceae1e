// Forwards to the evaluator in Orvane::Core::Math.
#include "framework/core/math/expression_evaluator.h"

#include "framework/core/math/expression.h"

namespace Orvane::Core {

float ExpressionEvaluator::Evaluate(std::string_view text) { return Math::Expression::Evaluate(text); }

}  // namespace Orvane::Core
