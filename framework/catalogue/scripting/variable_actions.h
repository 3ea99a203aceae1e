// Actions that compute variable values: arithmetic with a constant, a formula over up to three
// variables, random draws, logging, resetting every variable and toggling a bool.
#pragma once

#include <string>

#include "framework/core/iaction.h"
#include "framework/core/math/formula_program.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Variables {

// Reads the variable as a number (empty counts as 0), combines it with `value` and writes the
// result back as a Number.
class ActionVariableOperationBase : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionVariableOperationBase, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    VariableProperty variable;
    float value = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("value", value);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;

protected:
    ActionVariableOperationBase() = default;
    virtual float Operate(float current, float operand) const = 0;
};

class ActionVariableAdd : public ActionVariableOperationBase {
    ENGINE_OBJECT(ActionVariableAdd, ActionVariableOperationBase)
protected:
    float Operate(float current, float operand) const override { return current + operand; }
};

class ActionVariableSubtract : public ActionVariableOperationBase {
    ENGINE_OBJECT(ActionVariableSubtract, ActionVariableOperationBase)
protected:
    float Operate(float current, float operand) const override { return current - operand; }
};

class ActionVariableMultiply : public ActionVariableOperationBase {
    ENGINE_OBJECT(ActionVariableMultiply, ActionVariableOperationBase)
protected:
    float Operate(float current, float operand) const override { return current * operand; }
};

// Float division: dividing by 0 gives an infinity (or NaN for 0 / 0), as the data expects.
class ActionVariableDivide : public ActionVariableOperationBase {
    ENGINE_OBJECT(ActionVariableDivide, ActionVariableOperationBase)
protected:
    float Operate(float current, float operand) const override { return current / operand; }
};

// Puts `result`, `variable1` and `variable2` (as numbers) into the formula in place of {0}, {1}
// and {2}, evaluates it and writes the value into `result`. A malformed formula throws
// Orvane::Core::Math::EvaluationError (engine::FormatError for a malformed item) to the run.
class ActionVariableMath : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionVariableMath, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    std::string expression = "{0} + 1";
    VariableProperty result;
    VariableProperty variable1;
    VariableProperty variable2;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("expression", expression);
        v("result", result);
        v("variable1", variable1);
        v("variable2", variable2);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;

    // The formula text with the three numbers written in, in a form the evaluator reads back
    // exactly: "." as decimal point, never an exponent, infinities and NaN as quotients.
    static std::string Substitute(std::string_view expression, float n0, float n1, float n2);
    // One number as the evaluator's text.
    static std::string NumberText(float value);
    // The value the evaluator reads back from NumberText(value): the number itself, except for
    // the forms whose text is a quotient (NaN) or may read back otherwise (subnormals).
    static float SlotValue(float value);
    // The result for these numbers: the compiled formula when the text compiles, else the text
    // with the numbers written in, evaluated (the reference, and the source of every error).
    float Evaluate(float n0, float n1, float n2);

private:
    std::string compiledText_;
    bool compiled_ = false;
    std::shared_ptr<const Orvane::Core::Math::FormulaProgram> program_;
};

class ActionVariableRandom : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionVariableRandom, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Step : int { Integer = 0, Decimal = 1 };

    float minValue = 0;
    float maxValue = 10;
    Step step = Step::Decimal;
    VariableProperty variable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("step", step);
        v("variable", variable);
    }

    // Integer: an integer in [min, max) of the truncated bounds; Decimal: a float in [min, max];
    // another step stores 0.
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// Logs "{variable}: {value}".
class ActionVariableDebug : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionVariableDebug, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    // The variable's text, then its value's text.
    static constexpr const char* LOG_FMT = "{0}: {1}";

    VariableProperty variable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// Every global back to the database's values and every local to its references.
class ActionVariablesReset : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionVariablesReset, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// Writes the negation of the variable's bool; a missing variable reads as false (and takes no
// write).
class ActionVariablesToggleBool : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionVariablesToggleBool, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    VariableProperty variable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// A variable's value as a number: empty counts as 0; another kind than a number throws
// engine::InvalidCastError.
float NumberOf(const engine::Value& value);
// Towards zero; NaN gives 0 and values beyond the int range saturate (a plain cast of them is
// undefined).
int TruncateToInt(float value);

}  // namespace Orvane::Variables
