// The substitution layer of formulas: splitting into terms, the clause table and its passes.
//
// The clause patterns are anchored at the start of a term and use greedy \S+, so a clause runs
// to the last "]" of its run of non-white-space characters. They are matched by hand rather than
// with a regular-expression library: a stat read substitutes its formula on every call, and the
// matcher below does in a few comparisons what a general engine does in microseconds.
#include "framework/stats/formula.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "framework/core/math/expression_evaluator.h"
#include "framework/stats/number_text.h"
#include "framework/stats/stats.h"
#include "framework/variables/value_text.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Stats {

// Turns formula text into plain arithmetic and has it evaluated. Calculate removes spaces and
// starts ParseFormula, which splits the text at operators outside brackets and appends the
// replacement of one term after another to an output string. A clause is replaced by the function
// of its row in OPERATIONS; functions with arguments work them out through ParseFormula again, so
// nested clauses recurse. Terms and captures are views into the text being split, which has to
// outlive them. The pass counter and the buffer pool are static and unlocked, so calculations must
// not run on several threads at once.
ENGINE_DEFINE_TYPE(FormulaAsset, "Orvane.Stats.FormulaAsset") {}

namespace {

using Orvane::Variables::DataType;
using Orvane::Variables::VariablesManager;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// Text buffers reused across calculations: nested calculations and clause arguments each take
// one for as long as they need it, so a stat read allocates nothing once warmed up.
class Scratch {
public:
    Scratch() {
        // The pool holds idle buffers, and one in use has been moved out of it, so a nested
        // calculation can't be handed the buffer its caller is still filling.
        if (Pool().empty()) {
            text_ = std::make_unique<std::string>();
            text_->reserve(128);
        } else {
            text_ = std::move(Pool().back());
            Pool().pop_back();
        }
        // A reused buffer still holds its last text; clear() drops that but keeps the capacity,
        // which is the point of the pool.
        text_->clear();
    }
    // The buffer goes back for the next user, so no view into text() may outlive its Scratch.
    ~Scratch() { Pool().push_back(std::move(text_)); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string& text() { return *text_; }

private:
    static std::vector<std::unique_ptr<std::string>>& Pool() {
        static std::vector<std::unique_ptr<std::string>> pool;
        return pool;
    }
    std::unique_ptr<std::string> text_;
};

// The terms of one split, kept inline for the usual short formulas.
class Terms {
public:
    void push_back(const Formula::Expression& e) {
        if (size_ < INLINE) inline_[size_] = e;
        else overflow_.push_back(e);
        ++size_;
    }
    size_t size() const { return size_; }
    // Indexes run on from the inline array into the vector: term 12, the thirteenth, is
    // overflow_[0]. The index must be below size().
    Formula::Expression& operator[](size_t i) { return i < INLINE ? inline_[i] : overflow_[i - INLINE]; }

private:
    static constexpr size_t INLINE = 12;
    Formula::Expression inline_[INLINE];
    std::vector<Formula::Expression> overflow_;
    size_t size_ = 0;
};

// Strips enclosing brackets only where the first "(" closes at the last ")": '(1+2)*(3+4)' is
// left whole.
std::string_view StripOuterPair(std::string_view text) {
    // Repeats for nested pairs, so '((1+2))' becomes '1+2'. In '(1+2)*(3+4)' the first bracket
    // closes at index 4, not at the last index 10, and the loop stops. If it doesn't close at all,
    // closes stays npos and the text is left as it is.
    while (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        int depth = 0;
        size_t closes = std::string_view::npos;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '(') ++depth;
            else if (text[i] == ')' && --depth == 0) {
                closes = i;
                break;
            }
        }
        if (closes != text.size() - 1) break;
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

// Cuts the text at operators outside all brackets and keeps with a term the operator that follows
// it. 'stat[a]*(1+2)-3' gives 'stat[a]' with '*', '1+2' with '-' and needsEvaluation set, then '3'
// with no operator.
void Split(std::string_view text, Terms& terms) {
    static const std::string_view ZERO = "0";
    text = StripOuterPair(text);
    size_t start = 0;
    size_t pushed = 0;
    // A leading minus is a subtraction from zero.
    if (text.size() >= 2 && text[0] == '-') {
        // '-5' becomes the terms '0' and '5' joined by '-'. Counting the zero in pushed lets a
        // second minus, as in '--5', be read as the sign of the 5.
        terms.push_back({ZERO, '-', false});
        start = 1;
        pushed = 1;
    }
    char stackInline[32];
    std::string stackOverflow;
    size_t depth = 0;
    // The innermost open bracket. Depths 1 to 32 live in stackInline and deeper ones in
    // stackOverflow, so the push and pop below must switch at the same depth.
    auto top = [&]() { return depth <= sizeof stackInline ? stackInline[depth - 1] : stackOverflow.back(); };
    bool needsEvaluation = false;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (IsOperator(c)) {
            if (depth > 0) {
                // This also catches a hyphen in a name, such as 'stat[max-hp]'. The flag then
                // costs one more pass in ParseFormula but doesn't cut the name.
                needsEvaluation = true;
            } else if (c == '-' && i == start && pushed > 0) {
                // A minus right after an operator is the sign of the next term.
            } else {
                terms.push_back({text.substr(start, i - start), c, needsEvaluation});
                ++pushed;
                start = i + 1;
                needsEvaluation = false;
            }
        } else if (c == '(' || c == '[') {
            if (depth < sizeof stackInline) stackInline[depth] = c;
            else stackOverflow.push_back(c);
            ++depth;
        } else if (c == ')' || c == ']') {
            // A closing bracket that doesn't fit the innermost open one is ignored. The open one
            // stays open, so operators after it no longer split the text.
            if (depth > 0 && top() == Formula::DELIMITERS(c)) {
                if (depth > sizeof stackInline) stackOverflow.pop_back();
                --depth;
            }
        }
    }
    // Pushed even when empty, so a split has at least one term, and 'a+' ends in an empty one.
    terms.push_back({text.substr(start), '\0', needsEvaluation});
    // needsEvaluation was set before the brackets go, and ParseFormula puts brackets back around
    // what it writes for such a term, which keeps the order of arithmetic.
    for (size_t i = 0; i < terms.size(); ++i) terms[i].term = StripOuterPair(terms[i].term);
}

// The text between a clause's first "[" and its last "]" (RX_EXTRACT_NAME's capture).
std::string_view Capture(std::string_view clause) {
    const size_t open = clause.find('[');
    // 'stat[stat[b]]' yields 'stat[b]'. The size test keeps the subtraction in the last line from
    // wrapping below zero for a text like 'stat['.
    if (open == 0 || open == std::string_view::npos || clause.size() < open + 2 || clause.back() != ']') return {};
    for (size_t i = 0; i < open; ++i)
        if (clause[i] == ']' || clause[i] == '\n' || clause[i] == '\r') return {};
    return clause.substr(open + 1, clause.size() - open - 2);
}

// Letters, digits, '-' and '/' make a plain name, which ClauseParseName takes whole, so 'max-hp'
// is not read as a subtraction. A name with any other character, such as '_', is substituted like
// formula text instead.
bool IsPlainName(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/'))
            return false;
    return true;
}

// Substitutes and evaluates an argument.
float Evaluated(std::string_view text, const Formula::FormulaData& data) {
    // A buffer of its own is needed because the caller's output is half written while the argument
    // is worked out.
    Scratch scratch;
    Formula::ParseFormula(text, data, scratch.text());
    return Orvane::Core::ExpressionEvaluator::Evaluate(scratch.text());
}

// A variable's value as clause text: numbers as numbers, anything else as its own text form.
void AppendVariable(const engine::Value& value, DataType type, std::string& out) {
    if (type == DataType::Number) {
        AppendNumberText(out, value.IsNone() ? 0.0f : value.AsFloat());
        return;
    }
    // Text goes out unquoted, so a string variable can supply a name: with 'strength' in the
    // global 'key', 'stat[global[key]]' reads the stat 'strength'. What is written here is not
    // scanned for clauses again.
    if (value.Is(engine::Value::Kind::String)) out += value.Get<std::string>();
    else if (value.Is(engine::Value::Kind::Bool)) out += value.Get<bool>() ? "True" : "False";
    else out += Orvane::Variables::ValueText(value);
}

}  // namespace

// ---- clause patterns ------------------------------------------------------------------------

Formula::Operation::Operation(std::string_view pattern, Action action) : pattern(pattern), action(action) {
    // "^name\[\S+\]", "^name\[\S+,\S+\]", or a literal such as "^this\[value\]".
    std::string_view p = pattern;
    if (p.starts_with('^')) p.remove_prefix(1);
    literal_ = p.find("\\S+") == std::string_view::npos;
    // A literal pattern is stored without its backslashes: '^this\[value\]' becomes 'this[value]',
    // which Match then compares as a whole.
    if (literal_) {
        for (size_t i = 0; i < p.size(); ++i) {
            if (p[i] == '\\' && i + 1 < p.size()) ++i;
            prefix_ += p[i];
        }
        return;
    }
    // A pattern with '\S+' must contain an escaped '[', since substr throws without one.
    // '^rand\[\S+,\S+\]' gives the prefix 'rand[' and, from the comma after it, two arguments.
    const size_t open = p.find("\\[");
    prefix_ = std::string(p.substr(0, open)) + "[";
    twoArguments_ = p.substr(open).find(',') != std::string_view::npos;
}

// For 'stat[a]' the prefix ends at the '[' at index 4, the run of non-space characters is 7 long
// and its last ']' gives the length 7. 'stat[]' gives 0, as its ']' follows no character.
size_t Formula::Operation::Match(std::string_view term) const {
    if (!term.starts_with(prefix_)) return 0;
    if (literal_) return prefix_.size();
    const size_t open = prefix_.size() - 1;
    // \S+ cannot cross white space: the clause ends at the last "]" before any.
    size_t run = prefix_.size();
    while (run < term.size() && !IsSpace(term[run])) ++run;
    size_t close = run;
    while (close > open + 1 && term[close - 1] != ']') --close;
    if (close <= open + 2) return 0;  // "]" must follow at least one character
    const size_t end = close - 1;  // index of the "]"
    if (!twoArguments_) return close;
    // The bounds demand a character on both sides of the comma: 'rand[1,6]' matches, 'rand[,6]'
    // and 'rand[1,]' don't. A comma inside a nested clause counts here too, so 'min[max[1,2]]'
    // matches and is turned down later by ClauseParse2Inputs.
    for (size_t c = open + 2; c + 2 <= end; ++c)
        if (term[c] == ',') return close;
    return 0;
}

// Built on first use. The stored prefixes include the '[', so 'table[' can't match
// 'table:rise[...]' and at most one row fits a term, whatever the order of the rows.
const std::array<Formula::Operation, 18>& Formula::OPERATIONS() {
    static const std::array<Operation, 18> operations = {
        Operation("^this\\[value\\]", &OnMatch_ThisBaseValue),
        Operation("^stat\\[\\S+\\]", &OnMatch_StatName),
        Operation("^attr\\[\\S+\\]", &OnMatch_AttrName),
        Operation("^stat:other\\[\\S+\\]", &OnMatch_StatOtherName),
        Operation("^attr:other\\[\\S+\\]", &OnMatch_AttrOtherName),
        Operation("^local\\[\\S+\\]", &OnMatch_LocalName),
        Operation("^local:other\\[\\S+\\]", &OnMatch_LocalOtherName),
        Operation("^global\\[\\S+\\]", &OnMatch_GlobalName),
        Operation("^rand\\[\\S+,\\S+\\]", &OnMatch_Rand),
        Operation("^dice\\[\\S+,\\S+\\]", &OnMatch_Dice),
        Operation("^chance\\[\\S+\\]", &OnMatch_Chance),
        Operation("^min\\[\\S+,\\S+\\]", &OnMatch_Min),
        Operation("^max\\[\\S+,\\S+\\]", &OnMatch_Max),
        Operation("^round\\[\\S+\\]", &OnMatch_Round),
        Operation("^floor\\[\\S+\\]", &OnMatch_Floor),
        Operation("^ceil\\[\\S+\\]", &OnMatch_Ceil),
        Operation("^table:rise\\[\\S+\\]", &OnMatch_TableRise),
        Operation("^table\\[\\S+\\]", &OnMatch_Table),
    };
    return operations;
}

// ---- calculation ----------------------------------------------------------------------------

float Formula::Calculate(float value, Stats* origin, Stats* target) const {
    // ParseFormula counts on from here. Without the reset, passes of earlier calculations would
    // add up to the limit and formulas would turn into '-1'.
    NUM_ITERATIONS = 0;
    std::string_view text = formula;
    // Declared at this level because text becomes a view of its buffer and is read until the end
    // of the method.
    std::optional<Scratch> spaceless;
    // Clauses match at the first character of a term, so the one in '2 + stat[a]' would be missed
    // with its leading space. Spaces inside names go as well; tabs and line breaks stay.
    if (text.find(' ') != std::string_view::npos) {
        spaceless.emplace();
        for (const char c : text)
            if (c != ' ') spaceless->text() += c;
        text = spaceless->text();
    }
    // Covers a formula of nothing but spaces too, and keeps an empty text from the evaluator,
    // which refuses it.
    if (text.empty()) return 0;
    const FormulaData data(value, table, origin, target);
    Scratch out;
    ParseFormula(text, data, out.text());
    return Orvane::Core::ExpressionEvaluator::Evaluate(out.text());
}

// The text must not point into out: appending can move out's buffer while the terms still view the
// text.
void Formula::ParseFormula(std::string_view text, const FormulaData& data, std::string& out) {
    const int n = NUM_ITERATIONS++;
    // n is the count before this pass, so passes 0 to 500 do their work and later ones write '-1'
    // in place of their text.
    if (n > MAX_ITERATIONS) {
        out += "-1";
        return;
    }
    if (text.empty()) return;
    Terms terms;
    Split(text, terms);
    const auto& operations = OPERATIONS();
    for (size_t i = 0; i < terms.size(); ++i) {
        const Expression& e = terms[i];
        std::string_view term = e.term;
        // Remembers where this term starts in out, so that an unmatched one can be taken back
        // together with a '-(' already written for it.
        const size_t mark = out.size();
        // Brackets stand in for those that Split removed: '(1+2)*3' is written as '(1+2)*(3)'.
        // Without them the product would bind first.
        if (!IsMathExpression(term).empty()) {
            out += '(';
            out += term;
            out += ')';
        } else {
            // A signed term ('-stat[a]' after an operator): the rest, negated.
            const bool negative = term.size() >= 2 && term[0] == '-';
            // With a stat a of 5, '2*-stat[a]' is written as '(2)*-(5)'.
            if (negative) {
                term = StripOuterPair(term.substr(1));
                out += "-(";
            }
            if (negative && !IsMathExpression(term).empty()) {
                // The term is split again at its inner operators. A lone term must not come here:
                // Split would return it unchanged and the recursion would go on until the pass
                // limit. So 'stat[a-b]*2' recurses once with 'stat[a-b]', which is then alone and
                // goes to the clause table.
                out += term;
            } else if (e.needsEvaluation && terms.size() >= 2) {
                out += '(';
                ParseFormula(term, data, out);
                out += ')';
            } else {
                bool matched = false;
                for (const Operation& operation : operations) {
                    if (const size_t length = operation.Match(term)) {
                        operation.action(data, term.substr(0, length), out);
                        matched = true;
                        break;
                    }
                }
                if (!matched) {
                    // Neither the term nor its operator is written.
                    out.resize(mark);
                    continue;
                }
            }
            if (negative) out += ')';
        }
        if (e.HasOp()) out += e.operation;
    }
}

// The terms view the caller's text, which must outlive the result. A leading minus adds a term:
// '-a*2' gives '0', 'a' and '2'.
std::vector<Formula::Expression> Formula::SplitClauses(std::string_view text) {
    Terms terms;
    Split(text, terms);
    std::vector<Expression> result;
    result.reserve(terms.size());
    for (size_t i = 0; i < terms.size(); ++i) result.push_back(terms[i]);
    return result;
}

// Needs allowed characters throughout and at least one digit, so '3.5' passes while '+' and '()'
// don't. Whether the arithmetic is well formed is left to the evaluator.
std::string_view Formula::IsMathExpression(std::string_view term) {
    if (term.empty()) return {};
    static const auto allowed = [] {
        std::array<bool, 256> table{};
        // The cast keeps a character above 127 from becoming a negative index where char is
        // signed; the lookup below needs it too.
        for (const char c : ALLOWED_MATH_SYMBOLS) table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    bool digit = false;
    for (const char c : term) {
        if (!allowed[static_cast<unsigned char>(c)]) return {};
        digit |= c >= '0' && c <= '9';
    }
    return digit ? term : std::string_view();
}

// ---- arguments ------------------------------------------------------------------------------

std::string Formula::ClauseParseName(std::string_view clause, const FormulaData& data) {
    const std::string_view name = Capture(clause);
    if (IsPlainName(name)) return std::string(name);
    Scratch scratch;
    ParseFormula(name, data, scratch.text());
    return scratch.text();
}

float Formula::ClauseParseInput(std::string_view clause, const FormulaData& data) {
    return Evaluated(Capture(clause), data);
}

std::array<float, 2> Formula::ClauseParse2Inputs(std::string_view clause, const FormulaData& data) {
    const std::vector<std::string_view> parts = ExtractParameters(Capture(clause));
    // Reached when the comma that Match saw lies inside a nested clause, or when there is more
    // than one outer comma.
    if (parts.size() != 2) {
        // Both arguments are empty texts, which the evaluator refuses.
        Orvane::Core::ExpressionEvaluator::Evaluate("");
        return {0, 0};
    }
    // Separate statements fix the order, so random clauses in the two arguments draw from left to
    // right.
    const float a = Evaluated(parts[0], data);
    const float b = Evaluated(parts[1], data);
    return {a, b};
}

// 'rand[1,3],6' gives 'rand[1,3]' and '6', because the first comma is inside a bracket. An empty
// text gives one empty part.
std::vector<std::string_view> Formula::ExtractParameters(std::string_view text) {
    std::vector<std::string_view> parts;
    std::string stack;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[') {
            stack.push_back(c);
        } else if (c == ')' || c == ']') {
            if (!stack.empty() && stack.back() == DELIMITERS(c)) stack.pop_back();
        } else if (c == ',' && stack.empty()) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// ---- clause functions -----------------------------------------------------------------------

void Formula::OnMatch_ThisBaseValue(const FormulaData& data, std::string_view, std::string& out) {
    AppendNumberText(out, data.baseValue);
}

void Formula::OnMatch_StatName(const FormulaData& data, std::string_view clause, std::string& out) {
    const std::string name = ClauseParseName(clause, data);
    // The origin reads its own stat and passes the target along as the other side. A missing
    // origin counts as 0.
    AppendNumberText(out, data.origin ? data.origin->GetStat(name, data.target) : 0.0f);
}

void Formula::OnMatch_AttrName(const FormulaData& data, std::string_view clause, std::string& out) {
    const std::string name = ClauseParseName(clause, data);
    AppendNumberText(out, data.origin ? data.origin->GetAttrValue(name) : 0.0f);
}

void Formula::OnMatch_StatOtherName(const FormulaData& data, std::string_view clause, std::string& out) {
    const std::string name = ClauseParseName(clause, data);
    // The sides are swapped here: the target is asked, with the origin as its counterpart.
    AppendNumberText(out, data.target ? data.target->GetStat(name, data.origin) : 0.0f);
}

void Formula::OnMatch_AttrOtherName(const FormulaData& data, std::string_view clause, std::string& out) {
    const std::string name = ClauseParseName(clause, data);
    AppendNumberText(out, data.target ? data.target->GetAttrValue(name) : 0.0f);
}

namespace {

// A missing object or variable is written as '0' with a warning, so the operator beside it still
// has an operand. The object is tested first because the lookup and the message both use it.
void AppendLocal(Stats* side, const std::string& name, std::string& out) {
    engine::GameObject* object = side ? side->gameObject() : nullptr;
    if (!object || !VariablesManager::ExistsLocal(object, name, true)) {
        engine::Debug::LogWarning("Formula: there is no local variable '" + name + "'" +
                                  (object ? " on " + object->name : ""));
        out += '0';
        return;
    }
    AppendVariable(VariablesManager::GetLocal(object, name, true), VariablesManager::GetLocalType(object, name, true),
                   out);
}

}  // namespace

void Formula::OnMatch_LocalName(const FormulaData& data, std::string_view clause, std::string& out) {
    AppendLocal(data.origin, ClauseParseName(clause, data), out);
}

void Formula::OnMatch_LocalOtherName(const FormulaData& data, std::string_view clause, std::string& out) {
    AppendLocal(data.target, ClauseParseName(clause, data), out);
}

void Formula::OnMatch_GlobalName(const FormulaData& data, std::string_view clause, std::string& out) {
    const std::string name = ClauseParseName(clause, data);
    if (!VariablesManager::ExistsGlobal(name)) {
        engine::Debug::LogWarning("Formula: there is no global variable '" + name + "'");
        out += '0';
        return;
    }
    AppendVariable(VariablesManager::GetGlobal(name), VariablesManager::GetGlobalType(name, true), out);
}

// The upper bound is exclusive, so 'rand[1,6]' draws from 1 to 5. Both arguments must come out as
// whole numbers, or ParseIntegerArgument throws.
void Formula::OnMatch_Rand(const FormulaData& data, std::string_view clause, std::string& out) {
    const auto [a, b] = ClauseParse2Inputs(clause, data);
    AppendIntegerText(out, engine::Random::Range(ParseIntegerArgument(a), ParseIntegerArgument(b)));
}

// 'dice[2,6]' has the bound 7, so both dice give 1 to 6 and the sum lies between 2 and 12. A count
// of 0 or less gives 0, and with fewer than one side a die gives 1.
void Formula::OnMatch_Dice(const FormulaData& data, std::string_view clause, std::string& out) {
    const auto [a, b] = ClauseParse2Inputs(clause, data);
    const int count = ParseIntegerArgument(a);
    const int sides = ParseIntegerArgument(b);
    // A die has at least one side; the exclusive bound must stay an int.
    const int bound = (sides < 1 ? 1 : sides > 2147483646 ? 2147483646 : sides) + 1;
    // Wider than int, because many dice with many sides can add up to more than an int holds.
    long long sum = 0;
    for (int i = 0; i < count; ++i) sum += engine::Random::Range(1, bound);
    AppendNumberText(out, static_cast<float>(sum));
}

void Formula::OnMatch_Chance(const FormulaData& data, std::string_view clause, std::string& out) {
    const float p = ClauseParseInput(clause, data);
    // As authored formulas expect: "1" when p <= r.
    out += p <= engine::Random::value() ? '1' : '0';
}

// Compares integers, so 'min[2.5,3]' throws instead of giving 2.5. OnMatch_Max does the same.
void Formula::OnMatch_Min(const FormulaData& data, std::string_view clause, std::string& out) {
    const auto [a, b] = ClauseParse2Inputs(clause, data);
    const int x = ParseIntegerArgument(a), y = ParseIntegerArgument(b);
    AppendIntegerText(out, x < y ? x : y);
}

void Formula::OnMatch_Max(const FormulaData& data, std::string_view clause, std::string& out) {
    const auto [a, b] = ClauseParse2Inputs(clause, data);
    const int x = ParseIntegerArgument(a), y = ParseIntegerArgument(b);
    AppendIntegerText(out, x > y ? x : y);
}

void Formula::OnMatch_Round(const FormulaData& data, std::string_view clause, std::string& out) {
    const float x = ClauseParseInput(clause, data);
    // Exact halves go to the even neighbour.
    float r = std::floor(x);
    const float d = x - r;
    // 2.5 has the floor 2, which is even, and stays 2; 3.5 has the floor 3 and becomes 4. For -2.5
    // the floor is -3 and fmod gives -1, so the test is against 0 rather than for 1, and the
    // result is -2.
    if (d > 0.5f || (d == 0.5f && std::fmod(r, 2.0f) != 0.0f)) r += 1.0f;
    AppendNumberText(out, std::isfinite(x) ? r : x);
}

// Rounds towards negative infinity, so -1.5 gives -2, where OnMatch_Ceil gives -1.
void Formula::OnMatch_Floor(const FormulaData& data, std::string_view clause, std::string& out) {
    AppendNumberText(out, std::floor(ClauseParseInput(clause, data)));
}

void Formula::OnMatch_Ceil(const FormulaData& data, std::string_view clause, std::string& out) {
    AppendNumberText(out, std::ceil(ClauseParseInput(clause, data)));
}

// The table is that of the formula being calculated, which Calculate puts into the data; this and
// OnMatch_Table rely on it being set.
void Formula::OnMatch_TableRise(const FormulaData& data, std::string_view clause, std::string& out) {
    AppendNumberText(out, data.table->PercentNextTier(ClauseParseInput(clause, data)));
}

void Formula::OnMatch_Table(const FormulaData& data, std::string_view clause, std::string& out) {
    AppendNumberText(out, data.table->Tier(ClauseParseInput(clause, data)));
}

}  // namespace Orvane::Stats
