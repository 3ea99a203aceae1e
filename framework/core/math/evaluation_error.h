// The error raised by the arithmetic evaluator for malformed text: what is wrong, and where.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Orvane::Core::Math {

class EvaluationError : public std::runtime_error {
public:
    // what() is the bare reason ("Missing close parenthesis", "Unexpected token: EOF"): callers
    // and logs see the evaluator's messages as they stand; the place is kept apart.
    EvaluationError(std::string reason, size_t position, std::string_view text);

    const std::string& reason() const { return reason_; }
    // Byte offset in the text where the problem was found.
    size_t position() const { return position_; }
    // "<reason> at column <position + 1> of \"<text>\"", on one line: long texts are cut short
    // and control characters written as \xNN. For logs that want to point at the fault.
    const std::string& detail() const { return detail_; }

private:
    std::string reason_;
    size_t position_;
    std::string detail_;
};

}  // namespace Orvane::Core::Math
