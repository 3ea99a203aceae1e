// Compiling formula templates: the template is read as the evaluator's tokens with the items as
// leaves, then parsed with the evaluator's grammar into postfix steps.
#include "framework/core/math/formula_program.h"

#include <cstddef>
#include <exception>
#include <unordered_map>

#include "framework/core/math/expression.h"
#include "framework/core/math/tokenizer.h"

namespace Orvane::Core::Math {

namespace {

using Token = Tokenizer::Token;

// A token of the template: the evaluator's, or an item (a slot) in place of a number.
struct Piece {
    Token token;
    bool slot = false;
    uint8_t index = 0;
    float number = 0;
};

// Whether an item's written number can neither join a neighbouring token nor change how the text
// around it splits: only operators, parentheses, ASCII white space or an end may touch it.
bool Separates(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
}

// The literal text between items, as the evaluator's tokens; false where it throws.
bool Tokens(std::string_view text, std::vector<Piece>& out) {
    try {
        Tokenizer tokenizer(text);
        while (tokenizer.currentToken() != Token::Eof) {
            out.push_back({tokenizer.currentToken(), false, 0, tokenizer.number()});
            tokenizer.NextToken();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Split(std::string_view formula, std::vector<Piece>& out) {
    size_t literal = 0;
    for (size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (c == '}') return false;  // a literal or stray brace: the text path answers
        if (c != '{') continue;
        if (i + 2 >= formula.size() || formula[i + 2] != '}') return false;
        const char digit = formula[i + 1];
        if (digit < '0' || digit >= '0' + FormulaProgram::MAX_SLOTS) return false;
        if (i > 0 && !Separates(formula[i - 1])) return false;
        if (i + 3 < formula.size() && !Separates(formula[i + 3])) return false;
        if (!Tokens(formula.substr(literal, i - literal), out)) return false;
        out.push_back({Token::Number, true, static_cast<uint8_t>(digit - '0'), 0});
        i += 2;
        literal = i + 1;
    }
    return Tokens(formula.substr(literal), out);
}

}  // namespace

// The evaluator's grammar (see DirectEvaluator) over the pieces, emitting steps; false on any
// text the evaluator would refuse.
class FormulaCompiler {
public:
    FormulaCompiler(const std::vector<Piece>& pieces, FormulaProgram& program) : pieces_(pieces), program_(program) {}

    bool Run() { return AddSubtract() && Current() == Token::Eof && ok_; }

private:
    using Op = FormulaProgram::Op;

    Token Current() const { return at_ < pieces_.size() ? pieces_[at_].token : Token::Eof; }
    void Emit(Op op, uint8_t slot = 0, float value = 0) {
        program_.steps_.push_back({op, slot, value});
        if (op == Op::Constant || op == Op::Slot) {
            if (++depth_ > FormulaProgram::MAX_STACK) ok_ = false;
        } else if (op != Op::Negate) {
            --depth_;
        }
    }

    // Whether the steps from `start` on are one leaf (a constant or a slot).
    bool IsLeaf(size_t start) const {
        const auto& steps = program_.steps_;
        return steps.size() == start + 1 && (steps[start].op == Op::Constant || steps[start].op == Op::Slot);
    }

    // The operation `basic` (Add ... Divide) on the left operand from `left` and the right one
    // from `right`, a leaf on either side folded into the step.
    void EmitBinary(Op basic, size_t left, size_t right, bool leftIsLeaf) {
        auto& steps = program_.steps_;
        const int offset = static_cast<int>(basic) - static_cast<int>(Op::Add);
        auto with = [offset](Op first) { return static_cast<Op>(static_cast<int>(first) + offset); };
        if (IsLeaf(right)) {
            const FormulaProgram::Step leaf = steps[right];
            steps.pop_back();
            --depth_;
            steps.push_back({with(leaf.op == Op::Constant ? Op::AddConstant : Op::AddSlot), leaf.slot, leaf.value});
        } else if (leftIsLeaf) {
            const FormulaProgram::Step leaf = steps[left];
            steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(left));
            --depth_;
            steps.push_back({with(leaf.op == Op::Constant ? Op::ConstantAdd : Op::SlotAdd), leaf.slot, leaf.value});
        } else {
            Emit(basic);
        }
    }

    bool AddSubtract() {
        const size_t left = program_.steps_.size();
        if (!MultiplyDivide()) return false;
        bool leftIsLeaf = IsLeaf(left);
        for (;;) {
            const Token t = Current();
            if (t != Token::Add && t != Token::Subtract) return true;
            ++at_;
            const size_t right = program_.steps_.size();
            if (!MultiplyDivide()) return false;
            EmitBinary(t == Token::Add ? Op::Add : Op::Subtract, left, right, leftIsLeaf);
            leftIsLeaf = false;
        }
    }

    bool MultiplyDivide() {
        const size_t left = program_.steps_.size();
        if (!Unary()) return false;
        bool leftIsLeaf = IsLeaf(left);
        for (;;) {
            const Token t = Current();
            if (t != Token::Multiply && t != Token::Divide) return true;
            ++at_;
            const size_t right = program_.steps_.size();
            if (!Unary()) return false;
            EmitBinary(t == Token::Multiply ? Op::Multiply : Op::Divide, left, right, leftIsLeaf);
            leftIsLeaf = false;
        }
    }

    bool Unary() {
        bool negate = false;
        for (;;) {
            const Token t = Current();
            if (t == Token::Add) ++at_;
            else if (t == Token::Subtract) ++at_, negate = !negate;
            else break;
        }
        if (!Leaf()) return false;
        if (negate) Emit(Op::Negate);
        return true;
    }

    bool Leaf() {
        if (at_ >= pieces_.size()) return false;
        const Piece& p = pieces_[at_];
        if (p.token == Token::Number) {
            ++at_;
            if (p.slot) Emit(Op::Slot, p.index);
            else Emit(Op::Constant, 0, p.number);
            return true;
        }
        if (p.token != Token::OpenParens) return false;
        if (++nesting_ > Expression::MAX_NESTING) return false;
        ++at_;
        if (!AddSubtract() || Current() != Token::CloseParens) return false;
        ++at_;
        --nesting_;
        return true;
    }

    const std::vector<Piece>& pieces_;
    FormulaProgram& program_;
    size_t at_ = 0;
    int nesting_ = 0;
    int depth_ = 0;
    bool ok_ = true;
};

std::shared_ptr<const FormulaProgram> FormulaProgram::Compile(std::string_view formula) {
    std::vector<Piece> pieces;
    if (!Split(formula, pieces)) return nullptr;
    auto program = std::make_shared<FormulaProgram>();
    if (!FormulaCompiler(pieces, *program).Run()) return nullptr;
    return program;
}

std::shared_ptr<const FormulaProgram> FormulaProgram::Cached(const std::string& formula) {
    // Templates are few (the texts of the scenes' actions); each is compiled once.
    static std::unordered_map<std::string, std::shared_ptr<const FormulaProgram>> cache;
    constexpr size_t MAX_CACHED = 4096;  // texts made at run time must not grow it for ever
    auto it = cache.find(formula);
    if (it != cache.end()) return it->second;
    auto program = Compile(formula);
    if (cache.size() < MAX_CACHED) cache.emplace(formula, program);
    return program;
}

float FormulaProgram::Run(const float (&slots)[MAX_SLOTS]) const {
    // The top of the stack lives in `top`, the numbers under it in `below`: most steps change
    // the top only. The first push moves a meaningless top down, never read back.
    float top = 0;
    float below[MAX_STACK + 1];
    int count = 0;
    for (const Step& s : steps_) {
        const float c = s.value;
        switch (s.op) {
            case Op::Constant: below[count++] = top, top = c; break;
            case Op::Slot: below[count++] = top, top = slots[s.slot]; break;
            case Op::Negate: top = -top; break;
            case Op::Add: top = below[--count] + top; break;
            case Op::Subtract: top = below[--count] - top; break;
            case Op::Multiply: top = below[--count] * top; break;
            case Op::Divide: top = below[--count] / top; break;
            case Op::AddConstant: top = top + c; break;
            case Op::SubtractConstant: top = top - c; break;
            case Op::MultiplyConstant: top = top * c; break;
            case Op::DivideConstant: top = top / c; break;
            case Op::ConstantAdd: top = c + top; break;
            case Op::ConstantSubtract: top = c - top; break;
            case Op::ConstantMultiply: top = c * top; break;
            case Op::ConstantDivide: top = c / top; break;
            case Op::AddSlot: top = top + slots[s.slot]; break;
            case Op::SubtractSlot: top = top - slots[s.slot]; break;
            case Op::MultiplySlot: top = top * slots[s.slot]; break;
            case Op::DivideSlot: top = top / slots[s.slot]; break;
            case Op::SlotAdd: top = slots[s.slot] + top; break;
            case Op::SlotSubtract: top = slots[s.slot] - top; break;
            case Op::SlotMultiply: top = slots[s.slot] * top; break;
            case Op::SlotDivide: top = slots[s.slot] / top; break;
        }
    }
    return top;
}

}  // namespace Orvane::Core::Math
