// Formulas: the arithmetic they leave, the clauses and their arguments, signs and brackets, the
// number text, the level table, errors and their texts, the pass bound, and the sides.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <regex>

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "framework/core/math/evaluation_error.h"
#include "framework/stats/formula.h"
#include "framework/stats/number_text.h"
#include "framework/stats/table.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variable_assets.h"
#include "tests/framework/stats/stats_fixtures.h"

namespace {

using namespace Orvane::Stats;
using Orvane::Variables::DataType;
using stats_fixtures::StatsTest;

// Checks formulas from their text to the resulting number or error, first alone and then with the
// stats and variables of two sides. Most tests are tables of Case rows: Check turns each text into
// a Formula with Text, runs it through Calc and compares the value or the error text. Calc turns
// the two expected exception types into text, so rows that fail on purpose can stand among the
// others. The split, table and number-text tests also call the helpers directly. The side tests
// build their stats first and pass hero as origin and enemy as target.
constexpr float INF = std::numeric_limits<float>::infinity();

// Holds either a value or an error: `value` is assigned only once Calculate has returned, so a
// caught exception leaves it empty.
struct Outcome {
    std::optional<float> value;
    std::string error;
};

// Exceptions of other types are not caught here and fail the running test.
Outcome Calc(const Formula& formula, float value = 0, Stats* origin = nullptr, Stats* target = nullptr) {
    Outcome outcome;
    try {
        outcome.value = formula.Calculate(value, origin, target);
    } catch (const Orvane::Core::Math::EvaluationError& e) {
        outcome.error = e.reason();
    } catch (const engine::FormatError& e) {
        // The prefix lets a row tell a number that could not be parsed from an error of the
        // evaluator.
        outcome.error = std::string("format: ") + e.what();
    }
    return outcome;
}

Formula Text(const std::string& text) {
    Formula formula;
    formula.formula = text;
    return formula;
}

// `error` is a part of the expected text and is read only when `expected` is NAN. Left at "", it
// is found in any text, so any caught error would do.
struct Case {
    const char* text;
    float base;
    float expected;  // NAN: an error is expected
    const char* error = "";
};

void Check(const std::vector<Case>& cases, Stats* origin = nullptr, Stats* target = nullptr) {
    for (const Case& c : cases) {
        const Outcome outcome = Calc(Text(c.text), c.base, origin, target);
        // NAN is unequal even to itself, so the marker has to be found with isnan.
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(outcome.value.has_value()) << c.text << " gave " << outcome.value.value_or(0);
            EXPECT_NE(outcome.error.find(c.error), std::string::npos) << c.text << ": " << outcome.error;
        } else {
            // The value is dereferenced below, so a row without one must stop here; ASSERT leaves
            // Check and the remaining rows are not run.
            ASSERT_TRUE(outcome.value.has_value()) << c.text << ": " << outcome.error;
            // Infinity is compared exactly: EXPECT_FLOAT_EQ allows a few units in the last place,
            // which would let the largest finite float pass as infinity.
            if (std::isinf(c.expected)) EXPECT_EQ(*outcome.value, c.expected) << c.text;
            else EXPECT_FLOAT_EQ(*outcome.value, c.expected) << c.text;
        }
    }
}

TEST(FormulaArithmetic, SignsBracketsAndPlainClauses) {
    // The random clauses are given arguments that leave one outcome: rand[1,2] excludes its upper
    // bound and can only be 1, dice[3,1] adds three one-sided dice to 3, and chance[0] is 1
    // because 0 is not above any roll. The last row needs 10000000 to be substituted as plain
    // digits, since min takes integers only.
    Check({
        {"", 0, 0},
        {"     ", 0, 0},
        {"this[value]", 7.5f, 7.5f},
        {"this[value]*2+1", 7.5f, 16},
        {"this[value] * 2 + 1", 7.5f, 16},
        {"-5+3", 0, -2},
        {"(1+2)", 0, 3},
        {"10/4", 0, 2.5f},
        {"1/0", 0, INF},
        {"2+3*4", 0, 14},
        {"((2))", 0, 2},
        // Outer brackets go only when they are one pair.
        {"(1+2)*(3+4)", 0, 21},
        {"2.5-((1)+(1))", 0, 0.5f},
        {"(this[value]+1)*(this[value]-1)", 3, 8},
        // A minus right after an operator is a sign.
        {"2*-3", 0, -6},
        {"1--1", 0, 2},
        {"--5", 0, 5},
        {"2*-this[value]", 4, -8},
        {"10/-(1+1)", 0, -5},
        {"1-this[value]", -2.5f, 3.5f},
        // Rounding: exact halves to the even neighbour.
        {"round[2.5]", 0, 2},
        {"round[3.5]", 0, 4},
        {"round[-2.5]", 0, -2},
        {"round[2.6]", 0, 3},
        {"floor[-1.5]", 0, -2},
        {"ceil[1.2]", 0, 2},
        {"round[this[value]*3]", 0.5f, 2},
        {"floor[10/4]+ceil[10/4]", 0, 5},
        // Integer clauses.
        {"min[2,3]", 0, 2},
        {"max[2,3]", 0, 3},
        {"max[-2,-3]", 0, -2},
        {"min[1+1,max[5,4]]", 0, 2},
        {"rand[1,2]", 0, 1},
        {"dice[0,6]", 0, 0},
        {"dice[3,1]", 0, 3},
        {"chance[0]", 0, 1},
        {"min[this[value],9]", 10000000, 9},
    });
}

TEST(FormulaArithmetic, ErrorsPropagateWithTheEvaluatorsTexts) {
    // A wrong number of arguments or wrong case ends in the same error as the unknown word "foo".
    // Integer clauses refuse 2.5 rather than round it, and refuse 3000000000, which is beyond a
    // 32-bit int, rather than wrap it.
    Check({
        {"foo", 0, NAN, "Unexpected token: EOF"},
        {"3+foo", 0, NAN, "Unexpected token: EOF"},
        {"2,5", 0, NAN, "Unexpected token: EOF"},
        {"(2", 0, NAN, "Missing close parenthesis"},
        {"2)", 0, NAN, "Unexpected characters at end of expression"},
        {"min[1]", 0, NAN, "Unexpected token: EOF"},
        {"min[1,2,3]", 0, NAN, "Unexpected token: EOF"},
        {"min[2.5,3]", 0, NAN, "format: Input string was not in a correct format"},
        {"rand[1,3000000000]", 0, NAN, "format: Input string was not in a correct format"},
        {"3*", 0, NAN, "Unexpected token: EOF"},
        // Case matters.
        {"Round[2.5]", 0, NAN, "Unexpected token: EOF"},
    });
}

TEST(FormulaArithmetic, RandomClausesStayInTheirRanges) {
    // The fixed seed makes the 200 rounds repeat from run to run, so the check that both ends turn
    // up cannot fail by chance.
    engine::Random::InitState(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 200; ++i) {
        const float roll = *Calc(Text("dice[2,6]")).value;
        EXPECT_TRUE(roll >= 2 && roll <= 12 && roll == std::floor(roll)) << roll;
        // The upper bound is excluded: rand[3,6] gives 3, 4 or 5.
        const float draw = *Calc(Text("rand[3,6]")).value;
        EXPECT_TRUE(draw >= 3 && draw <= 5) << draw;
        sawLow |= draw == 3;
        sawHigh |= draw == 5;
        // As authored formulas rely on: 1 when p <= r, so a probability of 1 almost never holds.
        const float chance = *Calc(Text("chance[1.5]")).value;
        // 1.5 is above any roll between 0 and 1, so p <= r does not hold and the clause gives 0.
        EXPECT_EQ(chance, 0);
    }
    // The range checks alone would also pass if the draw were stuck on one number; this asks for
    // both 3 and 5.
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(FormulaNumberText, SevenSignificantDigitsWithoutExponent) {
    // 12345678 has eight digits, so it is rounded to seven, 1234568, and filled up with a zero to
    // 12345680. Infinity has no digits to write, so it becomes a quotient that the evaluator turns
    // back into infinity; the brackets keep that quotient together when an operator stands beside
    // it.
    const std::vector<std::pair<float, const char*>> cases = {
        {0, "0"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1234567, "1234567"},
        {12345678, "12345680"},
        {10000000, "10000000"},
        {0.00001f, "0.00001"},
        {1.5e-7f, "0.00000015"},
        {3e20f, "300000000000000000000"},
        {16.5f, "16.5"},
        {1.0f / 3.0f, "0.3333333"},
        {100, "100"},
        {INF, "(1/0)"},
        {-INF, "(-1/0)"},
        {NAN, "(0/0)"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
    // A substituted value that a general format would write with an exponent reads back.
    EXPECT_FLOAT_EQ(*Calc(Text("this[value]"), 10000000).value, 10000000);
    // Written as 0.00001, the value can be multiplied like typed text, and twice that is 0.00002.
    EXPECT_FLOAT_EQ(*Calc(Text("this[value]*2"), 0.00001f).value, 0.00002f);
    EXPECT_EQ(ParseIntegerArgument(10000000), 10000000);
    EXPECT_THROW(ParseIntegerArgument(2.5f), engine::FormatError);
}

TEST(FormulaTable, TiersAndTheWayToTheNext) {
    // Each tier takes 50 more than the one before, so tiers 2, 3 and 4 begin at 50, 150 and 300. A
    // progress of 100 is therefore (100 - 50) / (150 - 50) = 0.5 of the way from tier 2 to tier 3.
    // Tier 99 begins at 242550, so 1000000 is well past it.
    Check({
        {"table[0]", 0, 1},
        {"table[49]", 0, 1},
        {"table[50]", 0, 2},
        {"table[149]", 0, 2},
        {"table[150]", 0, 3},
        {"table:rise[100]", 0, 0.5f},
        {"table:rise[0]", 0, 0},
        {"table[1000000]", 0, 99},
        // At the last tier the bar is full, not a quotient of zeros.
        {"table:rise[1000000]", 0, 1},
    });
    EXPECT_EQ(Table::Progress(1, 50), 0);
    EXPECT_EQ(Table::Progress(2, 50), 50);
    EXPECT_EQ(Table::Progress(3, 50), 150);
    EXPECT_EQ(Table::Progress(4, 50), 300);
    Table small;
    small.maxTier = 3;
    // With a threshold of 50, a progress of 10000 would reach tier 20; maxTier holds it at 3.
    EXPECT_EQ(small.Tier(10000), 3);
    EXPECT_EQ(small.PercentNextTier(10000), 1);
    Table flat;
    // With no threshold all tiers begin at 0 and have no width to divide by, yet the bar must read
    // full.
    flat.threshold = 0;  // every progress is the last tier
    EXPECT_EQ(flat.PercentNextTier(5), 1);
}

TEST(FormulaSplit, TermsOperatorsAndNesting) {
    // Only operators outside brackets split the text, so the + in the first term stays inside it.
    // The outer brackets of a term are dropped, and `operation` is the operator that follows the
    // term, none for the last.
    const auto terms = Formula::SplitClauses("(stat[a]+1)*min[2,3]-(4)");
    ASSERT_EQ(terms.size(), 3u);
    EXPECT_EQ(terms[0].term, "stat[a]+1");
    EXPECT_EQ(terms[0].operation, '*');
    // A bracketed sum with a clause in it must be calculated as a formula of its own; the bare
    // min[2,3] below needs no such pass.
    EXPECT_TRUE(terms[0].needsEvaluation);
    EXPECT_EQ(terms[1].term, "min[2,3]");
    EXPECT_EQ(terms[1].operation, '-');
    EXPECT_FALSE(terms[1].needsEvaluation);
    EXPECT_EQ(terms[2].term, "4");
    EXPECT_FALSE(terms[2].HasOp());
    // A text ending in an operator leaves an empty last term; a sign stays with its term.
    const auto trailing = Formula::SplitClauses("3*");
    // The size is asserted before indexing, as a missing term would otherwise be read out of
    // bounds.
    ASSERT_EQ(trailing.size(), 2u);
    EXPECT_EQ(trailing[1].term, "");
    const auto signed_ = Formula::SplitClauses("2*-3");
    ASSERT_EQ(signed_.size(), 2u);
    EXPECT_EQ(signed_[1].term, "-3");
    // The text comes back unchanged when it is plain arithmetic and as "" when it is not: "+-" has
    // no number in it, "2a" has a letter.
    EXPECT_EQ(Formula::IsMathExpression("(1.5+2)"), "(1.5+2)");
    EXPECT_EQ(Formula::IsMathExpression("+-"), "");
    EXPECT_EQ(Formula::IsMathExpression("2a"), "");
    // Commas inside either kind of bracket belong to the argument, so five commas-and-brackets
    // pieces do not arise: the result is min[1,2], (3,4) and 5.
    const auto parts = Formula::ExtractParameters("min[1,2],(3,4),5");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], "min[1,2]");
    EXPECT_EQ(parts[1], "(3,4)");
}

// The hand-written clause matcher agrees with the documented patterns as a regular-expression
// engine reads them.
TEST(FormulaSplit, ClauseMatcherAgreesWithThePatterns) {
    // The standard fixes the sequence of mt19937 for a seed, and the terms are drawn with % rather
    // than a distribution, so a failing term turns up again on any platform.
    std::mt19937 random(7);
    // Mostly brackets, separators and letters of the clause names, so that random terms come close
    // to valid clauses.
    const std::string alphabet = "stmina[],:r1-x\t";
    std::vector<std::string> terms = {"stat[a]",       "stat[a]]",      "stat[]",     "stat[a]b",    "stat[a]\t]",
                                      "min[1,2]",      "min[,2]",       "min[1,]",    "min[1,2],]",  "min[1]",
                                      "table:rise[3]", "stat:other[x]", "min[a,b]c]", "this[value]", "this[value]x",
                                      "this[valu]",    "this[x]"};
    for (int i = 0; i < 3000; ++i) {
        // Starting with a real clause name takes the term past the name check, so the random part
        // of 0 to 8 characters tests the arguments and the closing bracket.
        std::string term = i % 2 ? "min[" : "stat[";
        const int length = static_cast<int>(random() % 9);
        for (int k = 0; k < length; ++k) term += alphabet[random() % alphabet.size()];
        terms.push_back(term);
    }
    // Each operation meets all the terms, including those of other clauses, so wrongly accepting a
    // term shows up as well as wrongly refusing one.
    for (const Formula::Operation& operation : Formula::OPERATIONS()) {
        const std::regex pattern(operation.pattern);
        for (const std::string& term : terms) {
            std::smatch match;
            // Match returns the length of the matched text and 0 for no match, so the regular
            // expression's result is brought to the same form. A wrong length fails too, for
            // instance stopping at the first of two closing brackets.
            const size_t expected = std::regex_search(term, match, pattern) ? static_cast<size_t>(match.length(0)) : 0;
            EXPECT_EQ(operation.Match(term), expected) << operation.pattern << " on '" << term << "'";
        }
    }
}

// ---- clauses that read stats, attributes and variables --------------------------------------

class FormulaSidesTest : public StatsTest {};

TEST_F(FormulaSidesTest, StatsAndAttributesOfBothSides) {
    AddStat("strength", 10);
    StatAsset* vitality = AddStat("vitality", 40, "this[value]+stat[strength]");
    AddAttr("health", vitality, 0, 0.5f);
    AddStat("attack", 3, "stat[strength]+stat:other[strength]");
    Stats* hero = MakeStats("Hero");
    Stats* enemy = MakeStats("Enemy");
    // Changed after the enemy was made, which matters for health: it was set to half of 50, the
    // vitality at strength 10. Vitality is now 40 + 4 = 44, but attr:other[health] still reads 25,
    // not 22.
    enemy->SetStatBase("strength", 4);
    // Both attacks come to 14: the hero adds its own 10 to the enemy's 4, and the enemy its own 4
    // to the hero's 10. Without the swap the enemy's would differ. The base of 3 plays no part
    // because the formula does not read this[value].
    Check(
        {
            {"stat[strength]*2", 0, 20},
            {"stat[vitality]", 0, 50},
            {"attr[health]", 0, 25},
            {"stat:other[strength]", 0, 4},
            {"attr:other[health]", 0, 25},
            // The nested stat sees the sides swapped: its "other" is the hero.
            {"stat:other[attack]", 0, 14},
            {"stat[attack]", 0, 14},
            {"stat[nothing]", 0, 0},
            {"-stat[strength]", 0, -10},
            {"stat[strength]*-1", 0, -10},
            {"max[stat[strength],stat:other[strength]]", 0, 10},
        },
        hero, enemy);
    // An unknown stat is not an exception: the clause reads 0 and the name goes to the log.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Stat nothing not present in TLB. Did you remove it?"));
    // Without the sides, the clauses read 0.
    Check({{"stat[strength]+stat:other[strength]+attr[health]+attr:other[health]", 0, 0}});
    // With only one side absent, the clause for that side still reads 0.
    Check({{"stat:other[strength]", 0, 0}}, hero, nullptr);
}

TEST_F(FormulaSidesTest, LocalsAndGlobalsAsNumbersAndAsNames) {
    AddStat("strength", 12);
    AddGlobal("Level", DataType::Number, engine::Value(3.0f));
    AddGlobal("Which", DataType::String, engine::Value(std::string("strength")));
    AddGlobal("g", DataType::String, engine::Value(std::string("abc")));
    Stats* hero = MakeStats("Hero");
    Stats* enemy = MakeStats("Enemy");
    auto addLocal = [](Stats* stats, const std::string& name, DataType type, const engine::Value& value) {
        engine::GameObject* go = stats->gameObject();
        auto* locals = go->GetComponent<Orvane::Variables::LocalVariables>();
        // One LocalVariables per object is reused, so the hero's second variable joins the first
        // in the same list.
        if (!locals) locals = go->AddComponent<Orvane::Variables::LocalVariables>();
        auto* holder = go->AddComponent<Orvane::Variables::MBVariable>();
        holder->variable = Orvane::Variables::Variable(name, type, value, true);
        locals->references.emplace_back(holder);
        locals->RequireInit(true);
    };
    addLocal(hero, "which", DataType::String, engine::Value(std::string("strength")));
    addLocal(hero, "bonus", DataType::Number, engine::Value(2.5f));
    addLocal(enemy, "bonus", DataType::Number, engine::Value(7.0f));
    // Inner clauses are replaced first: stat[local[which]] becomes stat[strength] and then 12. A
    // string is put in as bare text, which works as a name but not as a number, so global[g]
    // leaves "abc" and the evaluator stops at the a. Missing variables read 0, so adding 1 gives
    // 1.
    Check(
        {
            {"global[Level]*2", 0, 6},
            {"local[bonus]", 0, 2.5f},
            {"local:other[bonus]", 0, 7},
            {"stat[local[which]]", 0, 12},
            {"stat[global[Which]]+1", 0, 13},
            {"global[g]", 0, NAN, "Unexpected character: a"},
            {"global[missing]+1", 0, 1},
            {"local[missing]+1", 0, 1},
        },
        hero, enemy);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no global variable 'missing'"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no local variable 'missing'"));
}

TEST_F(FormulaSidesTest, PassesAreBoundedAndCountedFromTheLatestCalculation) {
    // Each bracketed term with a clause costs a pass of its own; past the bound a pass yields -1.
    AddStat("x", 0);
    Stats* hero = MakeStats("Hero");
    // With x at 0 each term is worth 1, and the loop below adds 599 more to make 600. The sum is
    // then 500 * 1 + 100 * -1 = 400.
    std::string text = "(stat[x]+1)";
    for (int i = 1; i < 600; ++i) text += "+(stat[x]+1)";
    // Passes 1 to 500 give 1 each, passes 501 to 600 give -1.
    Check({{text.c_str(), 0, 400}}, hero);
    // 600 passes for the bracketed terms and one for the formula that holds them.
    EXPECT_EQ(Formula::NUM_ITERATIONS, 601);
    Check({{"this[value]", 5, 5}});
    // The count is shared by all formulas, so it has to start again with each outer calculation;
    // otherwise the 601 above would leave this one past the bound.
    EXPECT_EQ(Formula::NUM_ITERATIONS, 1);
}

TEST_F(FormulaSidesTest, AFormulaThatReadsItsOwnStatStops) {
    // Neither formula reads this[value], so the bases 5 and 1 do not show in the result.
    AddStat("loop", 5, "stat[echo]+1");
    AddStat("echo", 1, "stat[loop]*2");
    Stats* hero = MakeStats("Hero");
    // loop -> echo -> loop (read as 0): echo = 0 * 2, loop = 0 + 1.
    EXPECT_FLOAT_EQ(hero->GetStat("loop"), 1);
    // The circle must end with a logged error and a usable number, not with endless recursion or
    // an exception.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "refers back to the stat itself"));
}

}  // namespace
