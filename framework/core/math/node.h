// Syntax-tree nodes of an arithmetic expression, for code that keeps or inspects a parsed tree.
// Nodes live in their Parser's arena (no heap allocation per node and nothing to delete), so
// they are trivially destructible and valid as long as that Parser.
#pragma once

#include <cstdint>

namespace Orvane::Core::Math {

class Node {
public:
    enum class Kind : uint8_t { Number, Unary, Binary };

    virtual float Evaluate() const = 0;

    Kind kind() const { return kind_; }
    // Levels of nodes below and including this one; the Parser bounds it so Evaluate's recursion
    // stays shallow.
    uint32_t depth() const { return depth_; }

protected:
    Node(Kind kind, uint32_t depth) : kind_(kind), depth_(depth) {}
    ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

private:
    Kind kind_;
    uint32_t depth_;
};

class NodeNumber final : public Node {
public:
    explicit NodeNumber(float number) : Node(Kind::Number, 1), number(number) {}
    float Evaluate() const override { return number; }

    float number;
};

class NodeUnary final : public Node {
public:
    using Op = float (*)(float);
    static float Negate(float x) { return -x; }

    NodeUnary(const Node* rhs, Op op) : Node(Kind::Unary, rhs->depth() + 1), rhs(rhs), op(op) {}
    float Evaluate() const override { return op(rhs->Evaluate()); }

    const Node* rhs;
    Op op;
};

class NodeBinary final : public Node {
public:
    using Op = float (*)(float, float);
    static float Add(float a, float b) { return a + b; }
    static float Subtract(float a, float b) { return a - b; }
    static float Multiply(float a, float b) { return a * b; }
    static float Divide(float a, float b) { return a / b; }

    NodeBinary(const Node* lhs, const Node* rhs, Op op)
        : Node(Kind::Binary, (lhs->depth() > rhs->depth() ? lhs->depth() : rhs->depth()) + 1),
          lhs(lhs),
          rhs(rhs),
          op(op) {}
    float Evaluate() const override {
        const float left = lhs->Evaluate();
        return op(left, rhs->Evaluate());
    }

    const Node* lhs;
    const Node* rhs;
    Op op;
};

}  // namespace Orvane::Core::Math
