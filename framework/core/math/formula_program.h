// Formula templates ("100 + {0} * 2.5") compiled once into a flat program whose slots take the
// numbers: the evaluator's grammar and operation order, without writing the numbers into text
// and reading them back each time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Core::Math {

class FormulaProgram {
public:
    static constexpr int MAX_SLOTS = 3;
    static constexpr int MAX_STACK = 32;

    // The program of a template whose items are bare "{0}" ... "{2}", each standing where a number
    // may stand (between operators, parentheses, white space or the ends), and whose text
    // parses. For those, Run gives the value, bit for bit, that the evaluator gives for the text
    // with each slot's number written in, provided each slot value is the one that number's text
    // reads back as. Any other template (format items, literal braces, numbers glued to an item,
    // a syntax error) gets none, and the caller evaluates its text: errors come from there.
    static std::shared_ptr<const FormulaProgram> Compile(std::string_view formula);
    // As Compile, shared by every caller of the same text.
    static std::shared_ptr<const FormulaProgram> Cached(const std::string& formula);

    float Run(const float (&slots)[MAX_SLOTS]) const;
    size_t size() const { return steps_.size(); }

private:
    // The four operations on the two top numbers, or with one operand given in the step: a
    // constant or a slot, on the right (top op it) or on the left (it op top). The operands keep
    // their order, so each step computes what the evaluator computes.
    enum class Op : uint8_t {
        Constant,
        Slot,
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        AddConstant,
        SubtractConstant,
        MultiplyConstant,
        DivideConstant,
        ConstantAdd,
        ConstantSubtract,
        ConstantMultiply,
        ConstantDivide,
        AddSlot,
        SubtractSlot,
        MultiplySlot,
        DivideSlot,
        SlotAdd,
        SlotSubtract,
        SlotMultiply,
        SlotDivide,
    };
    struct Step {
        Op op;
        uint8_t slot;
        float value;
    };
    std::vector<Step> steps_;
    friend class FormulaCompiler;
};

}  // namespace Orvane::Core::Math
