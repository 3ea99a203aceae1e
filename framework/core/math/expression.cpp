// Evaluates while parsing, with the same grammar, errors and operation order as Parser.
#include "framework/core/math/expression.h"

#include <string>

#include "framework/core/math/tokenizer.h"

namespace Orvane::Core::Math {

namespace {

using Token = Tokenizer::Token;

// Each parse method expects the tokenizer to stand on the first token of its construct and leaves
// it on the first token after it. Precedence comes from which method calls which: sums call
// products, products call signed leaves, and a parenthesised leaf calls back to sums.
class DirectEvaluator {
public:
    explicit DirectEvaluator(std::string_view text) : tokenizer_(text) {}

    float ParseExpression() {
        const float value = ParseAddSubtract();
        // The sum parser stops at a token it cannot use, so without this test "2 3" would quietly
        // give 2.
        if (tokenizer_.currentToken() != Token::Eof) tokenizer_.Fail("Unexpected characters at end of expression");
        return value;
    }

private:
    float ParseAddSubtract() {
        float lhs = ParseMultiplyDivide();
        for (;;) {
            const Token token = tokenizer_.currentToken();
            if (token == Token::Add) {
                tokenizer_.NextToken();
                lhs = lhs + ParseMultiplyDivide();
            } else if (token == Token::Subtract) {
                tokenizer_.NextToken();
                // Folding into lhs at each step makes operators left-associative: "8-3-2" goes 8,
                // 5, 3.
                lhs = lhs - ParseMultiplyDivide();
            } else {
                return lhs;
            }
        }
    }

    float ParseMultiplyDivide() {
        float lhs = ParseUnary();
        for (;;) {
            const Token token = tokenizer_.currentToken();
            if (token == Token::Multiply) {
                tokenizer_.NextToken();
                // The right operand may carry its own signs, so "2*-3" is accepted and gives -6.
                lhs = lhs * ParseUnary();
            } else if (token == Token::Divide) {
                tokenizer_.NextToken();
                lhs = lhs / ParseUnary();
            } else {
                return lhs;
            }
        }
    }

    float ParseUnary() {
        // Negating twice is exact, so only the parity of the '-' signs matters.
        bool negate = false;
        for (;;) {
            const Token token = tokenizer_.currentToken();
            if (token == Token::Add) {
                tokenizer_.NextToken();
            } else if (token == Token::Subtract) {
                tokenizer_.NextToken();
                negate = !negate;
            } else {
                break;
            }
        }
        const float value = ParseLeaf();
        return negate ? -value : value;
    }

    float ParseLeaf() {
        const Token token = tokenizer_.currentToken();
        if (token == Token::Number) {
            // The value is taken before advancing, since the next Number token overwrites it.
            const float value = tokenizer_.number();
            tokenizer_.NextToken();
            return value;
        }
        if (token == Token::OpenParens) {
            // Tested before advancing and recursing, so the error points at the parenthesis that
            // is one too many: 256 open levels pass, the 257th fails.
            if (++nesting_ > Expression::MAX_NESTING) tokenizer_.Fail("Expression nested too deeply");
            tokenizer_.NextToken();
            const float value = ParseAddSubtract();
            if (tokenizer_.currentToken() != Token::CloseParens) tokenizer_.Fail("Missing close parenthesis");
            tokenizer_.NextToken();
            // Only levels still open count, so "(1)+(2)" never goes above one.
            --nesting_;
            return value;
        }
        // Reached when an operand is missing: "2+" reports EOF, "2+*3" reports Multiply. Fail does
        // not return, so no value is needed here.
        tokenizer_.Fail("Unexpected token: " + std::string(Tokenizer::TokenName(token)));
    }

    Tokenizer tokenizer_;
    int nesting_ = 0;
};

}  // namespace

float Expression::Evaluate(std::string_view expression) { return DirectEvaluator(expression).ParseExpression(); }

}  // namespace Orvane::Core::Math
