// Recursive-descent parser that builds the syntax tree of an arithmetic expression:
//   expression := additive EOF;  additive := multiplicative (('+' | '-') multiplicative)*
//   multiplicative := unary (('*' | '/') unary)*;  unary := '+'* ('-' unary | leaf)
//   leaf := Number | '(' additive ')'
// Expression::Evaluate computes the same values without building a tree; use this class when
// the tree itself is wanted.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <string_view>

#include "framework/core/math/node.h"
#include "framework/core/math/tokenizer.h"

namespace Orvane::Core::Math {

class Parser {
public:
    // Nested parentheses allowed; deeper text raises EvaluationError instead of exhausting the stack.
    static constexpr int MAX_NESTING = 256;
    // Node::Evaluate recurses once per level, so longer operator chains are refused too.
    static constexpr uint32_t MAX_TREE_DEPTH = 4096;

    // Reads the first token; throws EvaluationError when the text starts with a bad character.
    explicit Parser(std::string_view expression);
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Each returns a node owned by this parser, or throws EvaluationError.
    const Node* ParseExpression();
    const Node* ParseAddSubtract();
    const Node* ParseMultiplyDivide();
    const Node* ParseUnary();
    const Node* ParseLeaf();

    // ParseExpression()->Evaluate().
    float Evaluate();

    Tokenizer tokenizer;

private:
    template <class T, class... Args> const Node* Make(Args... args);

    std::byte initial_[1024];
    std::pmr::monotonic_buffer_resource arena_{initial_, sizeof initial_};
    int nesting_ = 0;
};

}  // namespace Orvane::Core::Math
