// The compiled formula against its reference, the text with the numbers written in and
// evaluated: the same bits or the same failure, over a table of formulas and values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "framework/catalogue/scripting/variable_actions.h"
#include "framework/core/math/expression_evaluator.h"
#include "framework/core/math/formula_program.h"
#include "tests/framework/catalogue/scripting/scripting_fixtures.h"

namespace {

using Orvane::Core::Math::FormulaProgram;
using Orvane::Variables::ActionVariableMath;

class FormulaProgramTest : public scripting_fixtures::ScriptingTest {};

// A failed run leaves bits at 0, so two failures compare equal in both fields. A run that returns
// 0.0f has the same bits, and only the failed flag tells it from an exception.
struct Outcome {
    bool failed = false;
    uint32_t bits = 0;
};

template <class F> Outcome Capture(F&& f) {
    Outcome o;
    try {
        const float value = f();
        std::memcpy(&o.bits, &value, sizeof value);
    } catch (const std::exception&) {
        o.failed = true;
    }
    return o;
}

constexpr float INF = std::numeric_limits<float>::infinity();
// The list mixes both zeros, subnormals (1e-40f, -1e-45f), values near the float limit that
// overflow when doubled, infinities and NaN, where a different order of operations or rounding
// would show in the bits.
const float VALUES[] = {0.0f,
                        -0.0f,
                        2.5f,
                        -2.5f,
                        0.1f,
                        7.0f,
                        -1.0f,
                        1e10f,
                        123456789.0f,
                        1.5e-7f,
                        -3e38f,
                        3.4e38f,
                        1e-40f,
                        -1e-45f,
                        INF,
                        -INF,
                        std::numeric_limits<float>::quiet_NaN()};

// Formulas that compile, and those left to the text (some of which fail for every number, some
// only for some numbers).
const char* const COMPILED[] = {
    "100 + {0} * 2.5",
    "{0} * 2 + {1}",
    "{1} - {0}",
    "{0} / {2}",
    "2 - {0} * -1",
    "-{0}",
    "--{0}",
    "- -{0} * {1}",
    "({1}) * ({0})",
    "{0}",
    "((({0})))",
    "{0}/{1}/{2}",
    "1 - {0} - {1}",
    " {0}\t+\n{1} ",
    "+{0}",
    "{2} * (1 + {0}) / ({1} - 3)",
    "0.1 + {0} - 0.30000001",
    "{0}*{0}*{0}",
    // a constant or an item on either side of each operation, and neither
    "{0} - 3",
    "3 - {0}",
    "3 / {0}",
    "{0} / 3",
    "{0} * {1}",
    "{1} - {0} * 2",
    "2 / {0} - {1} / 3 * {2}",
    "(1 + {0}) / ({1} - 2)",
    "1 - (2 - {0})",
    "{0} - {1} - {2}",
    "-(1) * {0}",
    "5 * -{0}",
    "0 / {0}",
    "({0} - {1}) / ({2} * {0})",
    "{2} / ({0} + 1)",
};
// Compile must return null for each of these, which doesn't mean that the text fails too: "{0,6} +
// {1:0.00}" has a valid alignment and format. The test therefore takes the expected outcome from
// the reference, not from this table.
const char* const TEXT_ONLY[] = {
    "{3} + 1", "{0 + 1",         "1 } 2",   "{x}",   "{{0}}", "{0} +", "1{0}",
    "{0}{1}",  "{0}.5",          "( {0}",   "{0} )", "",      "{0} 2", "{0,6} + {1:0.00}",
    "{00}",    "{0}\xC2\xA0+ 1", "{0} # 1", "}{0}",
};

TEST_F(FormulaProgramTest, CompiledFormulasGiveTheBitsAndFailuresOfTheText) {
    auto* math = Make<ActionVariableMath>();
    int compared = 0;
    for (const char* const* list : {COMPILED, TEXT_ONLY}) {
        // Both arrays decay to pointers here, so comparing addresses tells which table is being
        // walked. The length has to come from the arrays themselves, as a decayed pointer no
        // longer carries it.
        const bool compiles = list == COMPILED;
        const size_t count = compiles ? std::size(COMPILED) : std::size(TEXT_ONLY);
        for (size_t f = 0; f < count; ++f) {
            const std::string formula = list[f];
            EXPECT_EQ(FormulaProgram::Compile(formula) != nullptr, compiles) << formula;
            math->expression = formula;
            for (float a : VALUES)
                for (float b : {2.5f, -0.0f, INF, 1e-40f}) {
                    // The third number is derived from the first, so {2} takes both signs, zeros
                    // and infinities without another loop: 2.5 gives -2.5, and 0.0 gives -0.0.
                    const float c = -a;
                    const Outcome reference = Capture([&] {
                        return Orvane::Core::ExpressionEvaluator::Evaluate(
                            ActionVariableMath::Substitute(formula, a, b, c));
                    });
                    const Outcome ours = Capture([&] { return math->Evaluate(a, b, c); });
                    EXPECT_EQ(ours.failed, reference.failed) << formula << " with " << a << ", " << b;
                    EXPECT_EQ(ours.bits, reference.bits) << formula << " with " << a << ", " << b;
                    compared += 1;
                }
        }
    }
    // Guards against a loop that silently covers less: 33 compiled and 18 text formulas make 51,
    // times 17 values, times the 4 values of b, is 3468 comparisons.
    EXPECT_EQ(compared, static_cast<int>((std::size(COMPILED) + std::size(TEXT_ONLY)) * std::size(VALUES) * 4));
}

// One action object serves all three formulas, so a program kept from an earlier expression would
// give itself away: the second run would return 3 instead of 20, and the third would not throw.
TEST_F(FormulaProgramTest, AFormulaEditedBetweenRunsIsCompiledAgain) {
    auto* math = Make<ActionVariableMath>();
    math->expression = "{0} + 1";
    EXPECT_EQ(math->Evaluate(2, 0, 0), 3.0f);
    math->expression = "{0} * 10";
    EXPECT_EQ(math->Evaluate(2, 0, 0), 20.0f);
    math->expression = "{0} +";  // now malformed: the text's error
    EXPECT_THROW(math->Evaluate(2, 0, 0), std::exception);
}

TEST(FormulaProgram, DeepFormulasAreLeftToTheText) {
    // Each "1 + (" keeps a number waiting on the stack.
    std::string deep;
    for (int i = 0; i < FormulaProgram::MAX_STACK + 1; ++i) deep += "1 + (";
    deep += "{0}";
    // The closing parentheses match the opened ones, so the formula is well formed and the null
    // result comes from its depth, not from a syntax error.
    deep += std::string(FormulaProgram::MAX_STACK + 1, ')');
    EXPECT_EQ(FormulaProgram::Compile(deep), nullptr);
    std::string shallow = "((((((((((({0})))))))))))";
    // Plain parentheses leave no number waiting, so nesting by itself doesn't use up the stack.
    // The assertion stops the test before the next line would dereference a null program.
    ASSERT_NE(FormulaProgram::Compile(shallow), nullptr);
    EXPECT_EQ(FormulaProgram::Compile(shallow)->Run({4, 0, 0}), 4.0f);
}

}  // namespace
