// Tests of the actions that compute variable values: arithmetic, formulas (their number text
// whatever the locale), random draws, logging, reset and toggling.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/random.h"
#include "framework/catalogue/scripting/variable_actions.h"
#include "tests/framework/catalogue/scripting/scripting_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace scripting_fixtures;
using variables_fixtures::DataType;

class VariableActionsScriptTest : public ScriptingTest {};

TEST_F(VariableActionsScriptTest, ArithmeticCombinesTheVariableWithTheValue) {
    AddGlobal("Money", DataType::Number, 6.0f);
    struct Case {
        const char* name;
        ActionVariableOperationBase* action;
        float operand;
        float expected;
    };
    // Each action is created on an object of its own, so each gets a separate action list when Run
    // adds one.
    const Case cases[] = {
        {"add", Make<ActionVariableAdd>(), 2, 8},
        {"subtract", Make<ActionVariableSubtract>(), 2, 4},
        {"multiply", Make<ActionVariableMultiply>(), 2, 12},
        {"divide", Make<ActionVariableDivide>(), 2, 3},
    };
    for (const Case& c : cases) {
        // The action writes its result back into the variable it reads, so Money has to return to
        // 6 before each case. Otherwise subtracting would start from the 8 left by adding.
        VariablesManager::SetGlobal("Money", 6.0f);
        c.action->variable.global.name = "Money";
        c.action->value = c.operand;
        Run(c.action);
        EXPECT_EQ(Number("Money"), c.expected) << c.name;
    }
    // Float division: by zero gives an infinity, not an error.
    auto* divide = Make<ActionVariableDivide>();
    divide->variable.global.name = "Money";
    // Money is 3 after the last case, so this is 3 / 0, an infinity. Starting from 0 it would be
    // NaN, and the check below would fail.
    divide->value = 0;
    Run(divide);
    EXPECT_TRUE(std::isinf(Number("Money")));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(VariableActionsScriptTest, ArithmeticOnLocalsResolvesOnTheInvokerAndMissingOnesAreLeftAlone) {
    LocalVariables* enemy = MakeLocals("Enemy", {Variable("hp", DataType::Number, 10.0f, true)});
    auto* hit = Make<ActionVariableSubtract>();
    hit->variable = VariableProperty(VariableProperty::GetVarType::LocalVariable);
    // The local is looked up on the object the action runs for, not on the action's own object, so
    // the enemy has to be passed to Run as the invoker: 10 - 3 leaves 7 on it.
    hit->variable.local.targetType = HelperLocalVariable::Target::Invoker;
    hit->variable.local.name = "hp";
    hit->value = 3;
    Run(hit, enemy->gameObject());
    EXPECT_EQ(VariablesManager::GetLocal(enemy->gameObject(), "hp").Get<float>(), 7.0f);

    // A variable that does not exist: nothing written, no failure, the list goes on.
    auto* add = Make<ActionVariableAdd>();
    add->variable.global.name = "Nowhere";
    Run(add);
    // The write must not create the variable as a side effect.
    EXPECT_FALSE(VariablesManager::ExistsGlobal("Nowhere"));
    EXPECT_FALSE(add->GetComponent<Orvane::Core::Actions>()->actionsList->isExecuting);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(VariableActionsScriptTest, ArithmeticOnTextIsAConversionFailureOfTheRun) {
    AddGlobal("Title", DataType::String, "Bus");
    auto* add = Make<ActionVariableAdd>();
    add->variable.global.name = "Title";
    // The failure doesn't come out of Run as an exception: it ends up in the log, the text stays
    // as it was, and the action list is no longer executing afterwards.
    Run(add);
    EXPECT_EQ(Global("Title").Get<std::string>(), "Bus");
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "Specified cast is not valid"));
    EXPECT_FALSE(add->GetComponent<Orvane::Core::Actions>()->actionsList->isExecuting);
}

TEST_F(VariableActionsScriptTest, MathPutsTheVariablesIntoTheFormula) {
    AddGlobal("Result", DataType::Number, 3.0f);
    AddGlobal("A", DataType::Number, 4.0f);
    AddGlobal("B", DataType::Number, 0.5f);
    auto* math = Make<ActionVariableMath>();
    // The result variable is also the first input: {0} reads Result, {1} reads A and {2} reads B.
    // "{0} / {2}" is therefore 3 / 0.5 = 6.
    math->result.global.name = "Result";
    math->variable1.global.name = "A";
    math->variable2.global.name = "B";
    struct Case {
        const char* expression;
        float expected;
    };
    // For "2 - {0} * -1" the product is taken first, so 2 - (-3) gives 5. The order of the items
    // is free: "{1} - {0}" is 4 - 3.
    const Case cases[] = {
        {"{0} * 2 + {1}", 10},
        {"{1} - {0}", 1},
        {"{0} / {2}", 6},
        {"2 - {0} * -1", 5},  // a negative number written after an operator
        {"{0,6} + {1:0.00}", 7},  // alignment and format strings keep their meaning
        {"{0}", 3},
        {"({1}) * ({0})", 12},
    };
    for (const Case& c : cases) {
        // Each run overwrites Result, which is also {0}, so without this the second case would
        // start from 10 instead of 3. The log is cleared as well, to make the count belong to this
        // case alone.
        VariablesManager::SetGlobal("Result", 3.0f);
        math->expression = c.expression;
        log.Clear();
        Run(math);
        EXPECT_EQ(log.Count(engine::LogType::Exception), 0) << c.expression;
        EXPECT_EQ(Number("Result"), c.expected) << c.expression;
    }
    // An empty variable counts as 0; a malformed item is an error of the run, and so is an
    // escaped brace, which leaves "{0}" as text for the evaluator.
    math->variable1.global.name = "Missing";
    // No variable called Missing was added, so {1} reads as 0 and the sum is 1.
    math->expression = "{1} + 1";
    Run(math);
    EXPECT_EQ(Number("Result"), 1.0f);
    for (const char* bad : {"{3} + 1", "{0 + 1", "1 } 2", "{x}", "{{0}}"}) {
        VariablesManager::SetGlobal("Result", 3.0f);
        log.Clear();
        math->expression = bad;
        Run(math);
        EXPECT_EQ(log.Count(engine::LogType::Exception), 1) << bad;
        // The error has to come before the write, so Result keeps the 3 it was given at the top of
        // the loop.
        EXPECT_EQ(Number("Result"), 3.0f) << bad;
    }
}

TEST_F(VariableActionsScriptTest, MathWritesNumbersTheEvaluatorReadsBackExactly) {
    // A comma locale must not change the text: the evaluator reads "." only.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A null return means the locale isn't installed and the current one stays in force. The
    // checks below still run then, but without a decimal comma to provoke a wrong text.
    const bool comma = std::setlocale(LC_ALL, "de_DE.utf8") != nullptr;
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {2.5f, -2.5f, 0.1f, 1e10f, 123456789.0f, 1.5e-7f, -3e38f, 1e-40f, -0.0f, inf, -inf};
    AddGlobal("Result", DataType::Number, 0.0f);
    AddGlobal("A", DataType::Number, 0.0f);
    auto* math = Make<ActionVariableMath>();
    math->result.global.name = "Result";
    math->variable1.global.name = "A";
    math->expression = "{1}";
    for (float value : values) {
        const std::string text = ActionVariableMath::NumberText(value);
        // Neither a comma nor an exponent may appear, so even 1e10 and 1e-40 have to be written
        // out as plain digits.
        EXPECT_EQ(text.find_first_of(",eE"), std::string::npos) << text;
        VariablesManager::SetGlobal("A", value);
        Run(math);
        const float back = Number("Result");
        EXPECT_EQ(back, value) << text;
        // The comparison above takes -0.0 and 0.0 as equal, so the sign is checked separately to
        // catch a lost minus.
        EXPECT_EQ(std::signbit(back), std::signbit(value)) << text;
    }
    // NaN goes through too (as a quotient), instead of failing the formula.
    VariablesManager::SetGlobal("A", std::numeric_limits<float>::quiet_NaN());
    Run(math);
    // NaN is unequal even to itself, which is why it has its own check and isn't in the table of
    // values.
    EXPECT_TRUE(std::isnan(Number("Result")));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
    // The locale belongs to the whole process and would affect later tests. It has to be restored
    // before the skip, which returns from the test.
    std::setlocale(LC_ALL, previous.c_str());
    if (!comma) GTEST_SKIP() << "no de_DE locale here: checked in the C locale only";
}

TEST_F(VariableActionsScriptTest, RandomDrawsWithinItsBounds) {
    // Starts below the range of the first case, so a draw that is never written fails the lower
    // bound at once.
    AddGlobal("Roll", DataType::Number, -1.0f);
    // A fixed seed makes the draws the same in each run, so a failure can be repeated.
    engine::Random::InitState(7);
    auto* random = Make<ActionVariableRandom>();
    random->variable.global.name = "Roll";
    struct Case {
        ActionVariableRandom::Step step;
        float min, max;
        float low, high;  // what may come out, both included
        bool integer;
    };
    // Integer bounds are truncated first and the upper one is excluded: 2.9 and 5.9 become 2 and
    // 5, so 2, 3 or 4 may come out. A decimal draw may reach both bounds, and equal bounds give
    // that value. In the last case the lowest permitted result is -2147483648, the smallest int.
    const Case cases[] = {
        {ActionVariableRandom::Step::Integer, 0, 1, 0, 0, true},  // max excluded: always 0
        {ActionVariableRandom::Step::Integer, 2.9f, 5.9f, 2, 4, true},  // truncated bounds
        {ActionVariableRandom::Step::Decimal, 1, 2, 1, 2, false},
        {ActionVariableRandom::Step::Decimal, 3, 3, 3, 3, false},
        {static_cast<ActionVariableRandom::Step>(7), 5, 9, 0, 0, true},  // unknown step stores 0
        // Bounds from data beyond the int range do not overflow.
        {ActionVariableRandom::Step::Integer, std::numeric_limits<float>::quiet_NaN(), -1e20f, -2147483647.0f - 1, 0,
         true},
    };
    for (const Case& c : cases) {
        random->step = c.step;
        random->minValue = c.min;
        random->maxValue = c.max;
        // A single draw could fall inside the bounds by luck, so each case is drawn 40 times.
        for (int i = 0; i < 40; ++i) {
            // No frame is stepped, so the number has to be stored during the start of the action.
            Run(random, nullptr, 0);
            const float roll = Number("Roll");
            EXPECT_GE(roll, c.low);
            EXPECT_LE(roll, c.high);
            if (c.integer) {
                EXPECT_EQ(roll, std::floor(roll));
            }
        }
    }
}

TEST_F(VariableActionsScriptTest, DebugLogsTheVariableAndItsValue) {
    AddGlobal("Money", DataType::Number, 200.0f);
    auto* debug = Make<ActionVariableDebug>();
    debug->variable.global.name = "Money";
    Run(debug);
    EXPECT_EQ(log.Messages(engine::LogType::Info), (std::vector<std::string>{"Money: 200"}));
}

TEST_F(VariableActionsScriptTest, ResetPutsTheDatabaseValuesBack) {
    AddGlobal("Money", DataType::Number, 200.0f);
    LocalVariables* enemy = MakeLocals("Enemy", {Variable("hp", DataType::Number, 10.0f, true)});
    // Both variables are moved away from their starting values, so a reset that covered only
    // globals or only locals would fail one of the two checks.
    VariablesManager::SetGlobal("Money", 5.0f);
    VariablesManager::SetLocal(enemy->gameObject(), "hp", 1.0f);
    Run(Make<ActionVariablesReset>());
    EXPECT_EQ(Number("Money"), 200.0f);
    EXPECT_EQ(VariablesManager::GetLocal(enemy->gameObject(), "hp").Get<float>(), 10.0f);
}

TEST_F(VariableActionsScriptTest, ToggleNegatesABool) {
    AddGlobal("Door", DataType::Bool, false);
    AddGlobal("Money", DataType::Number, 1.0f);
    auto* toggle = Make<ActionVariablesToggleBool>();
    toggle->variable.global.name = "Door";
    // Two runs in a row cover both directions, false to true and back. An action that only ever
    // set true would pass the first check and fail the second.
    Run(toggle);
    EXPECT_TRUE(Global("Door").Get<bool>());
    Run(toggle);
    EXPECT_FALSE(Global("Door").Get<bool>());
    // Missing: nothing; a Number: a conversion failure that leaves it as it was.
    toggle->variable.global.name = "Nowhere";
    Run(toggle);
    // Checked before the Number is tried, so that the one exception counted below can only come
    // from that conversion.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
    toggle->variable.global.name = "Money";
    Run(toggle);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_EQ(Number("Money"), 1.0f);
}

}  // namespace
