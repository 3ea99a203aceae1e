// Formula text as designers write it ('stat[strength]*2+dice[2,6]'): every clause is replaced
// by the number it stands for, pass after pass, until arithmetic text is left for the evaluator.
// Nothing is cached: each calculation splits and substitutes the text again.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "framework/stats/table.h"

namespace Orvane::Stats {

class Stats;

class Formula {
public:
    static constexpr int MAX_ITERATIONS = 500;
    // Passes made since the latest Calculate began (nested calculations reset it too).
    static inline int NUM_ITERATIONS = 0;
    // The patterns of the plain-name check and of a clause's argument, as documented; both are
    // matched by hand (see formula.cpp).
    static constexpr const char* RX_IS_VAR_CHECK = "^[a-zA-Z0-9-\\/]+$";
    static constexpr const char* RX_EXTRACT_NAME = "\\b[^\\[\\]]+\\[(.*)\\]$";
    static constexpr std::string_view ALLOWED_MATH_SYMBOLS = "0123456789+-/*.()";

    // The opening bracket of a closing one, '\0' for any other character.
    static constexpr char DELIMITERS(char closing) { return closing == ')' ? '(' : closing == ']' ? '[' : '\0'; }

    struct FormulaData {
        float baseValue = 0;
        const Table* table = nullptr;
        Stats* origin = nullptr;  // the "this" side
        Stats* target = nullptr;  // the "other" side

        FormulaData(float baseValue, const Table& table, Stats* origin, Stats* target)
            : baseValue(baseValue), table(&table), origin(origin), target(target) {}
    };

    // One term of a split: a piece of the text being split, and the operator written after it.
    struct Expression {
        std::string_view term;
        char operation = '\0';
        bool needsEvaluation = false;  // an operator occurs inside brackets of the term

        bool HasOp() const { return operation != '\0'; }
    };

    // One row of the clause table. The pattern is "^name\[\S+\]" or "^name\[\S+,\S+\]"; the
    // action appends the replacement text of a matched clause.
    class Operation {
    public:
        using Action = void (*)(const FormulaData& data, std::string_view clause, std::string& out);

        Operation(std::string_view pattern, Action action);

        // The length of the clause matched at the start of `term`, 0 when there is none.
        size_t Match(std::string_view term) const;

        std::string pattern;
        Action action;

    private:
        std::string prefix_;  // "name[", or the whole literal
        bool twoArguments_ = false;
        bool literal_ = false;
    };

    static const std::array<Operation, 18>& OPERATIONS();

    std::string formula = "this[value]";
    Table table;

    template <class V> void Reflect(V& v) {
        v("formula", formula);
        v("table", table);
    }

    // `value` is what "this[value]" stands for; origin and target may be none. Throws the
    // evaluator's errors (Orvane::Core::Math::EvaluationError) and engine::FormatError for an
    // integer argument that is not one.
    float Calculate(float value, Stats* origin, Stats* target) const;

    // One substitution pass over `text`, appended to `out`.
    static void ParseFormula(std::string_view text, const FormulaData& data, std::string& out);
    static std::vector<Expression> SplitClauses(std::string_view text);
    // The term when it is already arithmetic, else the empty text.
    static std::string_view IsMathExpression(std::string_view term);

    // The argument of a clause: a plain name as it stands, anything else substituted first.
    static std::string ClauseParseName(std::string_view clause, const FormulaData& data);
    static float ClauseParseInput(std::string_view clause, const FormulaData& data);
    static std::array<float, 2> ClauseParse2Inputs(std::string_view clause, const FormulaData& data);
    // The parts of `text` between commas outside all brackets.
    static std::vector<std::string_view> ExtractParameters(std::string_view text);

    // The clause functions, in table order.
    static void OnMatch_ThisBaseValue(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_StatName(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_AttrName(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_StatOtherName(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_AttrOtherName(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_LocalName(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_LocalOtherName(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_GlobalName(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_Rand(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_Dice(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_Chance(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_Min(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_Max(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_Round(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_Floor(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_Ceil(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_TableRise(const FormulaData& data, std::string_view clause, std::string& out);
    static void OnMatch_Table(const FormulaData& data, std::string_view clause, std::string& out);
};

// The data asset through which stats, attributes and actions refer to a formula.
class FormulaAsset : public engine::Object {
    ENGINE_OBJECT(FormulaAsset, engine::Object)
public:
    Formula formula;

    template <class V> void Reflect(V& v) { v("formula", formula); }
};

}  // namespace Orvane::Stats
