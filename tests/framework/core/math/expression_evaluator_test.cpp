// Arithmetic evaluator: values, errors with their place, hostile input, and agreement between
// the one-shot evaluator and the syntax tree built by Parser.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/core/math/expression.h"
#include "framework/core/math/expression_evaluator.h"
#include "framework/core/math/parser.h"

namespace {

using Orvane::Core::ExpressionEvaluator;
using Orvane::Core::Math::EvaluationError;
using Orvane::Core::Math::Node;
using Orvane::Core::Math::Parser;

// Runs arithmetic text through two routes, ExpressionEvaluator in one shot and the tree built by
// Parser, and demands the same outcome from both. Run turns a result or an EvaluationError into an
// Outcome, which RunDirect and RunTree fill for the two routes so that they can be compared.
// Tables fix known values, error reasons and positions; further tests cover nesting limits, the
// tree's shape and the decimal point under another locale. The random tests feed generated text to
// ExpectWellBehaved, which needs no expected value because each route checks the other.
constexpr float INF = std::numeric_limits<float>::infinity();

// Either a value or the bare reason of the error.
struct Outcome {
    // Empty exactly when evaluation raised an EvaluationError; error then holds the reason.
    std::optional<float> value;
    std::string error;
};

// Catches EvaluationError alone. Other exceptions pass through, which is how ExpectWellBehaved can
// report them as failures.
template <class F> Outcome Run(F&& evaluate) {
    Outcome outcome;
    try {
        outcome.value = evaluate();
    } catch (const EvaluationError& e) {
        outcome.error = e.reason();
    }
    return outcome;
}

Outcome RunDirect(std::string_view text) {
    return Run([&] { return ExpressionEvaluator::Evaluate(text); });
}
// Parsing and evaluation both happen before the temporary Parser dies, and only a float leaves the
// function.
Outcome RunTree(std::string_view text) {
    return Run([&] { return Parser(text).Evaluate(); });
}

// Comparing bits tells -0 from 0, which == would not. NaN is accepted with differing bits, since
// its payload and sign carry no meaning here.
bool SameFloat(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

struct ValueCase {
    // A view and not a C string, because one case contains a NUL and needs its explicit length of
    // 3.
    std::string_view text;
    float expected;
};

TEST(ExpressionEvaluatorTest, EvaluatesTheTableBothWays) {
    // Some literals are split in two because a hex or octal escape would otherwise swallow the
    // digit that follows it.
    const ValueCase cases[] = {
        {"42", 42},
        {"100 + 25 * 2.5 - (3 / 4)", 161.75f},
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"2*3+4*5", 26},
        {"10-4-3", 3},  // left-associative
        {"64/4/2", 8},
        {"2-3*4/8", 0.5f},
        {"2*-3", -6},
        {"-5+3", -2},
        {"--5", 5},
        {"-+-5", 5},
        {"+++5", 5},
        {"-(2+3)*2", -10},
        {"((((7))))", 7},
        {" \t1 +\n2\r ", 3},
        {"1\xC2\xA0+\xE3\x80\x80"
         "2",
         3},  // no-break and ideographic spaces
        {".5+5.", 5.5f},
        {"007.250", 7.25f},
        {"0.1", 0.1f},
        {"0.1+0.2", 0.1f + 0.2f},
        {"123456.7", 123456.7f},
        {"3.14159265358979", 3.14159265358979f},
        {"16777217", 16777216.0f},  // rounds to the nearest float
        {"0.000000000000000000000000000000000000000000000000000000001", 0},
        {"1/3", 1.0f / 3.0f},
        {"1/0", INF},
        {"-1/0", -INF},
        {"1/-0", -INF},
        {"1/(2-2)*-1", -INF},
        {std::string_view("1\0"
                          "2",
                          3),
         1},  // a NUL ends the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const std::string_view text = c.text;
        const Outcome direct = RunDirect(text);
        const Outcome tree = RunTree(text);
        // Stops here on an error, since the checks below dereference both optionals.
        ASSERT_TRUE(direct.value) << direct.error;
        ASSERT_TRUE(tree.value) << tree.error;
        EXPECT_TRUE(SameFloat(*direct.value, c.expected)) << *direct.value;
        EXPECT_TRUE(SameFloat(*tree.value, c.expected)) << *tree.value;
    }
    EXPECT_TRUE(std::isnan(ExpressionEvaluator::Evaluate("0/0")));
    // Sixty nines are about 1e60, far beyond the largest float of about 3.4e38, so the number
    // reads as infinity and not as an error.
    EXPECT_EQ(ExpressionEvaluator::Evaluate(std::string(60, '9')), INF);
    // The sign of zero has to survive negation, or 1/-0 in the table would give the wrong
    // infinity.
    EXPECT_TRUE(std::signbit(ExpressionEvaluator::Evaluate("-0")));
}

TEST(ExpressionEvaluatorTest, ReadsNumbersTheSameWhateverTheLocale) {
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A null return means that the locale is not installed and nothing was changed, so there is
    // nothing to restore before skipping.
    if (!std::setlocale(LC_ALL, "de_DE.utf8")) GTEST_SKIP() << "no comma-decimal locale installed";
    const float shortNumber = ExpressionEvaluator::Evaluate("2.5*2");
    const float longNumber = ExpressionEvaluator::Evaluate("3.14159265358979");
    const Outcome comma = RunDirect("2,5");
    // The locale belongs to the whole process, so it is put back before the results are checked.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(shortNumber, 5.0f);
    EXPECT_EQ(longNumber, 3.14159265358979f);
    EXPECT_EQ(comma.error, "Unexpected character: ,");
}

struct ErrorCase {
    const char* text;
    const char* reason;
    // Zero-based byte offset of the offending token or character. At the end of the text it equals
    // the length: "2+" fails at 2.
    size_t position;
};

TEST(ExpressionEvaluatorTest, MalformedTextSaysWhatAndWhere) {
    const ErrorCase cases[] = {
        {"", "Unexpected token: EOF", 0},
        {"   ", "Unexpected token: EOF", 3},
        {"2+", "Unexpected token: EOF", 2},
        {"2*(3+", "Unexpected token: EOF", 5},
        {"(2", "Missing close parenthesis", 2},
        {"2*(3", "Missing close parenthesis", 4},
        {"2)", "Unexpected characters at end of expression", 1},
        {"2 3", "Unexpected characters at end of expression", 2},
        {"1.2.3", "Unexpected characters at end of expression", 3},
        {")", "Unexpected token: CloseParens", 0},
        {"()", "Unexpected token: CloseParens", 1},
        {"*2", "Unexpected token: Multiply", 0},
        {"2*/3", "Unexpected token: Divide", 2},
        {"2,5", "Unexpected character: ,", 1},
        {"1 + a", "Unexpected character: a", 4},
        {"1e5", "Unexpected character: e", 1},
        {"2^3", "Unexpected character: ^", 1},
        {".", "Invalid number: .", 0},
        {"1+.", "Invalid number: .", 2},
        {"1\x01", "Unexpected character: U+0001", 1},
        {"\xFF"
         "1",
         "Unexpected character: byte 0xFF", 0},
        {"\xC3", "Unexpected character: byte 0xC3", 0},  // cut-off sequence
        {"3\xC3\xA9", "Unexpected character: \xC3\xA9", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool tree : {false, true}) {
            try {
                if (tree) {
                    // Building the parser and evaluating share one try block, so the error may
                    // come from either step.
                    Parser(c.text).Evaluate();
                } else {
                    ExpressionEvaluator::Evaluate(c.text);
                }
                // Reached only when nothing was thrown; without it a missing error would pass
                // unnoticed.
                ADD_FAILURE() << "no error, tree=" << tree;
            } catch (const EvaluationError& e) {
                EXPECT_EQ(e.reason(), c.reason);
                EXPECT_STREQ(e.what(), c.reason);
                EXPECT_EQ(e.position(), c.position);
            }
        }
    }
    // The message is the bare reason; the place is told apart.
    try {
        ExpressionEvaluator::Evaluate("1 + a");
        ADD_FAILURE();
    } catch (const EvaluationError& e) {
        EXPECT_STREQ(e.what(), "Unexpected character: a");
        // The detail counts columns from one, so position 4 is shown as column 5.
        EXPECT_EQ(e.detail(), "Unexpected character: a at column 5 of \"1 + a\"");
    }
    try {
        ExpressionEvaluator::Evaluate("1\n+ a" + std::string(100, ' '));
        ADD_FAILURE();
    } catch (const EvaluationError& e) {
        EXPECT_STREQ(e.what(), "Unexpected character: a");
        // The quoted text stops after 64 characters: the 5 of "1\n+ a" and 59 of the 100 spaces,
        // then dots. The newline is shown as an escape and counts as one column, so the column
        // runs from the start of the text, not of the line.
        EXPECT_EQ(e.detail(), "Unexpected character: a at column 5 of \"1\\x0A+ a" + std::string(59, ' ') + "...\"");
    }
}

TEST(ExpressionEvaluatorTest, HostileNestingIsAnErrorNotACrash) {
    const auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    // The limit itself must work and one level more must fail, so an off-by-one in either route
    // shows up.
    EXPECT_EQ(ExpressionEvaluator::Evaluate(nested(Parser::MAX_NESTING)), 1);
    EXPECT_EQ(Parser(nested(Parser::MAX_NESTING)).Evaluate(), 1);
    EXPECT_EQ(RunDirect(nested(Parser::MAX_NESTING + 1)).error, "Expression nested too deeply");
    EXPECT_EQ(RunTree(nested(Parser::MAX_NESTING + 1)).error, "Expression nested too deeply");
    // None of these parentheses is closed, yet the depth error is the one reported: the limit
    // stops the descent before the end of the text is reached.
    EXPECT_EQ(RunDirect(std::string(1'000'000, '(')).error, "Expression nested too deeply");

    // Long chains and runs of signs: no recursion in the one-shot evaluator; the tree refuses
    // what would make its own evaluation recurse too deeply.
    std::string chain = "1";
    for (int i = 0; i < 200'000; ++i) chain += "+1";
    // 200001 is well below 2^24, so each partial sum is an exact float and the comparison can be
    // exact.
    EXPECT_EQ(ExpressionEvaluator::Evaluate(chain), 200001.0f);
    // Left association puts each new operator above the previous ones, so the depth of the tree
    // grows with the length of the chain.
    EXPECT_EQ(RunTree(chain).error, "Expression nested too deeply");
    // An even number of minus signs cancels out; the odd count further down leaves -2.
    EXPECT_EQ(ExpressionEvaluator::Evaluate(std::string(1'000'000, '-') + "2"), 2);
    EXPECT_EQ(RunTree(std::string(1'000'000, '-') + "2").error, "Expression nested too deeply");
    EXPECT_EQ(ExpressionEvaluator::Evaluate(std::string(999'999, '-') + "2"), -2);
}

TEST(ExpressionEvaluatorTest, TreeHasTheGrammarsShape) {
    // The nodes are used through plain pointers that the test never deletes, so the parser stays
    // in scope for as long as they are read.
    Parser parser("1 - 2 - -3 * 4");
    const Node* root = parser.ParseExpression();
    // ((1 - 2) - ((-3) * 4))
    ASSERT_EQ(root->kind(), Node::Kind::Binary);
    const auto* top = static_cast<const Orvane::Core::Math::NodeBinary*>(root);
    // The operands 5 and 1 single out subtraction: addition would give 6, multiplication and
    // division 5.
    EXPECT_EQ(top->op(5, 1), 4);  // subtraction
    ASSERT_EQ(top->lhs->kind(), Node::Kind::Binary);
    EXPECT_EQ(top->lhs->Evaluate(), -1);
    ASSERT_EQ(top->rhs->kind(), Node::Kind::Binary);
    const auto* product = static_cast<const Orvane::Core::Math::NodeBinary*>(top->rhs);
    ASSERT_EQ(product->lhs->kind(), Node::Kind::Unary);
    EXPECT_EQ(product->lhs->Evaluate(), -3);
    EXPECT_EQ(root->Evaluate(), 11);
    // A number counts as 1, the minus sign over 3 makes 2, the product 3 and the root 4.
    EXPECT_EQ(root->depth(), 4u);
}

// Every input either gives a float or raises EvaluationError, and the one-shot evaluator and
// the tree always agree, bit for bit or on the error's reason.
void ExpectWellBehaved(const std::string& text) {
    Outcome direct;
    Outcome tree;
    try {
        direct = RunDirect(text);
        tree = RunTree(text);
    } catch (const std::exception& e) {
        // FAIL and ASSERT only leave this function, so callers have to test HasFatalFailure to
        // stop their own loops.
        FAIL() << "unexpected exception " << e.what() << " for \"" << text << '"';
    }
    ASSERT_EQ(direct.value.has_value(), tree.value.has_value()) << text;
    if (direct.value) {
        // The check above made both outcomes the same kind, so looking at one of them is enough.
        EXPECT_TRUE(SameFloat(*direct.value, *tree.value)) << text;
    } else {
        EXPECT_EQ(direct.error, tree.error) << text;
        EXPECT_FALSE(direct.error.empty()) << text;
    }
}

TEST(ExpressionEvaluatorTest, RandomBytesNeverCrash) {
    // A fixed seed makes a failing input come back on the next run with the same standard library.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> length(0, 48);
    // Drawn as int because the standard distributions do not accept char types.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        std::string text(static_cast<size_t>(length(random)), '\0');
        for (char& c : text) c = static_cast<char>(byte(random));
        ExpectWellBehaved(text);
        if (HasFatalFailure()) return;
    }
}

TEST(ExpressionEvaluatorTest, RandomTokenSoupsNeverCrash) {
    // Mostly whole tokens, so that many strings get past the lexer, which purely random bytes
    // seldom do.
    const std::vector<std::string> pieces = {"1", "0", "2.5", "7.", ".25", "123456789", ".", "+",        "-", "*",
                                             "/", "(", ")",   " ",  "\t",  ",",         "e", "\xC2\xA0", "(("};
    std::mt19937 random(99);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    int values = 0;
    for (int i = 0; i < 30000; ++i) {
        std::string text;
        // The length is drawn once, in the loop's initialiser, and then counted down to zero; zero
        // pieces give the empty text.
        for (int n = length(random); n > 0; --n) text += pieces[pick(random)];
        ExpectWellBehaved(text);
        if (HasFatalFailure()) return;
        try {
            // Evaluated once more only to count the strings that yield a value; the result itself
            // is dropped.
            ExpressionEvaluator::Evaluate(text);
            ++values;
        } catch (const EvaluationError&) {}
    }
    // The soup must also reach the evaluating paths, not only the errors.
    EXPECT_GT(values, 1000);
}

}  // namespace
