// The variable actions that compute values.
#include "framework/catalogue/scripting/variable_actions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "framework/core/math/expression_evaluator.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Variables {

// Computes values and writes them to variables. The actions read their inputs through the target,
// compute, and write through the same target within one InstantExecute call; the reset action
// instead acts on the variables manager as a whole. The formula action has two routes to a result:
// a compiled program fed with three number slots, or text substitution followed by the expression
// evaluator, which serves formulas that do not compile. Both routes have to agree, which is why
// some numbers are passed through their text form first. The cached program is the only state kept
// between runs.
ENGINE_DEFINE_TYPE(ActionVariableOperationBase, "Orvane.Variables.ActionVariableOperationBase") {}
ENGINE_DEFINE_TYPE(ActionVariableAdd, "Orvane.Variables.ActionVariableAdd") {}
ENGINE_DEFINE_TYPE(ActionVariableSubtract, "Orvane.Variables.ActionVariableSubtract") {}
ENGINE_DEFINE_TYPE(ActionVariableMultiply, "Orvane.Variables.ActionVariableMultiply") {}
ENGINE_DEFINE_TYPE(ActionVariableDivide, "Orvane.Variables.ActionVariableDivide") {}
ENGINE_DEFINE_TYPE(ActionVariableMath, "Orvane.Variables.ActionVariableMath") {}
ENGINE_DEFINE_TYPE(ActionVariableRandom, "Orvane.Variables.ActionVariableRandom") {}
ENGINE_DEFINE_TYPE(ActionVariableDebug, "Orvane.Variables.ActionVariableDebug") {}
ENGINE_DEFINE_TYPE(ActionVariablesReset, "Orvane.Variables.ActionVariablesReset") {}
ENGINE_DEFINE_TYPE(ActionVariablesToggleBool, "Orvane.Variables.ActionVariablesToggleBool") {}

float NumberOf(const engine::Value& value) { return value.IsNone() ? 0.0f : value.AsFloat(); }

int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // The bound is 2^31, which a float holds exactly, whereas the largest int is not representable
    // as a float. The greatest float below it, 2147483520, still casts.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    // -2^31 itself fits an int, so including it in this test gives the same result as the cast.
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// ---- arithmetic -----------------------------------------------------------------------------

bool ActionVariableOperationBase::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    const float current = NumberOf(variable.Get(target));
    // The derived class supplies only Operate; reading and writing stay here. A subtraction of 3
    // from an empty variable computes 0 - 3 and writes -3.
    variable.Set(engine::Value(Operate(current, value)), target);
    return true;
}

// ---- formula --------------------------------------------------------------------------------

std::string ActionVariableMath::NumberText(float value) {
    // The evaluator reads digits, "." and operators only: non-finite values are written as
    // the quotients that produce them.
    if (std::isnan(value)) return "(0/0)";
    // The parentheses keep the quotient one operand: 2/{0} becomes 2/(1/0), not 2/1/0.
    if (std::isinf(value)) return value > 0 ? "(1/0)" : "(-1/0)";
    // Fixed notation with the fewest digits that read back as the same float; the largest
    // float needs 39 digits and the smallest subnormal 45 decimals + "-0.".
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built up to end. Fixed notation turns
    // 1e10 into 10000000000, and 0.1f comes out as 0.1.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) throw engine::FormatError("ActionVariableMath: a number could not be written");
    return std::string(buffer, end);
}

// Copies the text in one pass from left to right and replaces each item as it is met; inserted
// text is not scanned again. "{0} + {2}" with 1.5, 9 and -2 gives "1.5 + -2".
std::string ActionVariableMath::Substitute(std::string_view expression, float n0, float n1, float n2) {
    const float numbers[] = {n0, n1, n2};
    std::string out;
    out.reserve(expression.size() + 16);
    for (size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        if (c == '}') {
            // A doubled brace stands for one literal brace; the extra increment steps over its
            // second half.
            if (i + 1 < expression.size() && expression[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw engine::FormatError("Input string was not in a correct format: a lone '}' in \"" +
                                      std::string(expression) + "\"");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < expression.size() && expression[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = expression.find('}', i + 1);
        if (close == std::string_view::npos)
            throw engine::FormatError("Input string was not in a correct format: an unclosed '{' in \"" +
                                      std::string(expression) + "\"");
        // For "{1,8:F2}" the item is "1,8:F2", the index text is "1" and the rest, ",8:F2", is
        // passed on to the formatter.
        const std::string_view item = expression.substr(i + 1, close - i - 1);
        const size_t digits = item.find_first_not_of("0123456789");
        const std::string_view indexText = item.substr(0, digits);
        int index = -1;
        // Digits too long for an int fail to parse and fall back to -1. An item without a leading
        // digit also stays at -1, so both end in the index error below.
        if (!indexText.empty() && !engine::ParseInt(indexText, index)) index = -1;
        if (index < 0 || index > 2)
            throw engine::FormatError("Index (zero based) must be 0, 1 or 2 in \"" + std::string(expression) + "\"");
        // Alignment and format strings keep their meaning; a bare item gets the exact text.
        const std::string_view rest = digits == std::string_view::npos ? std::string_view() : item.substr(digits);
        const bool hasFormat = rest.find(':') != std::string_view::npos;
        // The item is renumbered to 0 because Format receives just the one chosen number: "{2:F1}"
        // becomes "{0:F1}".
        const std::string single = "{0" + std::string(rest) + "}";
        // A format string needs the float itself to work on. An item with alignment alone, such as
        // "{1,8}", still pads the exact text.
        out += hasFormat ? engine::Format(single, numbers[index]) : engine::Format(single, NumberText(numbers[index]));
        i = close;
    }
    return out;
}

bool ActionVariableMath::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    // Slot 0 is the old value of the variable that receives the result, so the default formula
    // "{0} + 1" counts up by one per run. All three reads come before the write.
    const float n0 = NumberOf(result.Get(target));
    const float n1 = NumberOf(variable1.Get(target));
    const float n2 = NumberOf(variable2.Get(target));
    result.Set(engine::Value(Evaluate(n0, n1, n2)), target);
    return true;
}

namespace {

// NaN and subnormals, whose text is a quotient or may read back otherwise.
inline bool ReadsBackOtherwise(float value) {
    // Zero lies below the smallest normal float too, but its text reads back exactly, so it is
    // excluded by name.
    return std::isnan(value) || (value != 0 && std::fabs(value) < std::numeric_limits<float>::min());
}

}  // namespace

float ActionVariableMath::SlotValue(float value) {
    return ReadsBackOtherwise(value) ? Orvane::Core::ExpressionEvaluator::Evaluate(NumberText(value)) : value;
}

float ActionVariableMath::Evaluate(float n0, float n1, float n2) {
    // The expression is a public, reflected field and may change between runs, so the cached text
    // is compared each time. The flag is needed because an empty expression would match the
    // initially empty compiledText_.
    if (!compiled_ || compiledText_ != expression) {
        program_ = Orvane::Core::Math::FormulaProgram::Cached(expression);
        compiledText_ = expression;
        // Set even when no program came back, so a formula that does not compile is not tried
        // again until its text changes.
        compiled_ = true;
    }
    if (!program_) return Orvane::Core::ExpressionEvaluator::Evaluate(Substitute(expression, n0, n1, n2));
    // The order of the slots must match {0}, {1} and {2}. Ordinary numbers go in directly; only
    // NaN and subnormals pay for the trip through text.
    const float slots[] = {ReadsBackOtherwise(n0) ? SlotValue(n0) : n0, ReadsBackOtherwise(n1) ? SlotValue(n1) : n1,
                           ReadsBackOtherwise(n2) ? SlotValue(n2) : n2};
    return program_->Run(slots);
}

// ---- random ---------------------------------------------------------------------------------

bool ActionVariableRandom::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    float drawn = 0;
    switch (step) {
        case Step::Integer: {
            // Truncation towards zero; bounds beyond the int range saturate instead of
            // overflowing.
            const int min = TruncateToInt(minValue);
            const int max = TruncateToInt(maxValue);
            // The int arguments select the integer draw, whose upper bound is exclusive: bounds
            // 0.9 and 10.9 truncate to 0 and 10 and yield 0 to 9. The float arguments of the other
            // case select the decimal draw.
            drawn = static_cast<float>(engine::Random::Range(min, max));
            break;
        }
        case Step::Decimal: drawn = engine::Random::Range(minValue, maxValue); break;
    }
    variable.Set(engine::Value(drawn), target);
    return true;
}

// ---- debug, reset, toggle -------------------------------------------------------------------

bool ActionVariableDebug::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    engine::Debug::Log(engine::Format(LOG_FMT, variable.ToString(), variable.ToStringValue(target)), this);
    return true;
}

bool ActionVariablesReset::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    // The reset is global: the target plays no part, so variables of other objects are reset as
    // well.
    VariablesManager::Reset();
    return true;
}

bool ActionVariablesToggleBool::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    const engine::Value current = variable.Get(target);
    const bool on = current.IsNone() ? false : current.Get<bool>();
    variable.Set(engine::Value(!on), target);
    return true;
}

}  // namespace Orvane::Variables
