// Builds syntax trees; the grammar is in parser.h.
#include "framework/core/math/parser.h"

#include <new>
#include <string>
#include <type_traits>

namespace Orvane::Core::Math {

using Token = Tokenizer::Token;

// The arena frees its memory without running destructors, so a node type that owned something
// would leak it.
static_assert(std::is_trivially_destructible_v<NodeNumber> && std::is_trivially_destructible_v<NodeUnary> &&
              std::is_trivially_destructible_v<NodeBinary>);

Parser::Parser(std::string_view expression) : tokenizer(expression) {}

// The depth is checked once the node is built, since its constructor derives it from the children.
// A chain grows one level per operator: 1 + 2 has depth 2 and 1 + 2 + 3 has depth 3.
template <class T, class... Args> const Node* Parser::Make(Args... args) {
    T* node = new (arena_.allocate(sizeof(T), alignof(T))) T(args...);
    if (node->depth() > MAX_TREE_DEPTH) tokenizer.Fail("Expression nested too deeply");
    return node;
}

// Consumes the tokens, so a parser serves one expression: a second call starts at the end of the
// text and fails in ParseLeaf.
const Node* Parser::ParseExpression() {
    const Node* node = ParseAddSubtract();
    if (tokenizer.currentToken() != Token::Eof) tokenizer.Fail("Unexpected characters at end of expression");
    return node;
}

const Node* Parser::ParseAddSubtract() {
    const Node* lhs = ParseMultiplyDivide();
    for (;;) {
        NodeBinary::Op op;
        switch (tokenizer.currentToken()) {
            case Token::Add: op = &NodeBinary::Add; break;
            case Token::Subtract: op = &NodeBinary::Subtract; break;
            default: return lhs;
        }
        tokenizer.NextToken();
        const Node* rhs = ParseMultiplyDivide();
        // The tree so far becomes the left operand, which groups from the left: 8 - 3 - 2 is (8 -
        // 3) - 2 = 3.
        lhs = Make<NodeBinary>(lhs, rhs, op);
    }
}

const Node* Parser::ParseMultiplyDivide() {
    const Node* lhs = ParseUnary();
    for (;;) {
        NodeBinary::Op op;
        switch (tokenizer.currentToken()) {
            case Token::Multiply: op = &NodeBinary::Multiply; break;
            case Token::Divide: op = &NodeBinary::Divide; break;
            default: return lhs;
        }
        tokenizer.NextToken();
        // Operands here are unary, so a sign binds tighter than the operator: -2 * 3 negates the 2
        // and then multiplies.
        const Node* rhs = ParseUnary();
        lhs = Make<NodeBinary>(lhs, rhs, op);
    }
}

const Node* Parser::ParseUnary() {
    // A loop rather than recursion so that a long run of signs cannot exhaust the stack; each
    // '-' still gets its own node.
    int negations = 0;
    for (;;) {
        if (tokenizer.currentToken() == Token::Add) {
            tokenizer.NextToken();
        } else if (tokenizer.currentToken() == Token::Subtract) {
            tokenizer.NextToken();
            ++negations;
        } else {
            break;
        }
    }
    const Node* node = ParseLeaf();
    // Each negation wraps the node before it and adds a level, so a long run of '-' ends at
    // MAX_TREE_DEPTH.
    for (; negations > 0; --negations) node = Make<NodeUnary>(node, &NodeUnary::Negate);
    return node;
}

const Node* Parser::ParseLeaf() {
    switch (tokenizer.currentToken()) {
        case Token::Number: {
            // The number must be taken before NextToken, which may replace it with that of a later
            // token.
            const Node* node = Make<NodeNumber>(tokenizer.number());
            tokenizer.NextToken();
            return node;
        }
        case Token::OpenParens: {
            // Counted before recursing, so the 257th parenthesis open at once is refused. Closing
            // one gives its level back, so groups side by side do not add up.
            if (++nesting_ > MAX_NESTING) tokenizer.Fail("Expression nested too deeply");
            tokenizer.NextToken();
            const Node* node = ParseAddSubtract();
            if (tokenizer.currentToken() != Token::CloseParens) tokenizer.Fail("Missing close parenthesis");
            tokenizer.NextToken();
            --nesting_;
            return node;
        }
        // Fail always throws, so no return is needed here. Text such as "2 +" arrives with Eof as
        // its token.
        default: tokenizer.Fail("Unexpected token: " + std::string(Tokenizer::TokenName(tokenizer.currentToken())));
    }
}

float Parser::Evaluate() { return ParseExpression()->Evaluate(); }

}  // namespace Orvane::Core::Math
