// The error raised by the arithmetic evaluator for malformed text: what is wrong, and where.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Orvane::Core::Math {

class EvaluationError : public std::runtime_error {
public:
    // what() reads "<reason> at column <position + 1> of \"<text>\"", on one line: long texts are
    // cut short and control characters written as \xNN.
    EvaluationError(std::string reason, size_t position, std::string_view text);

    // The bare reason, e.g. "Missing close parenthesis" or "Unexpected token: EOF".
    const std::string& reason() const { return reason_; }
    // Byte offset in the text where the problem was found.
    size_t position() const { return position_; }

private:
    std::string reason_;
    size_t position_;
};

}  // namespace Orvane::Core::Math
