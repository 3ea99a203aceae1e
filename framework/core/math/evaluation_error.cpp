// The evaluator's error message.
#include "framework/core/math/evaluation_error.h"

#include <utility>

namespace Orvane::Core::Math {

namespace {

// Builds the one-line detail text while the error is constructed, from the reason, the zero-based
// byte offset and the source text. The quote holds at most the first 64 bytes, so a fault further
// in has a column beyond the quoted part.
constexpr size_t MAX_QUOTED = 64;

std::string Describe(const std::string& reason, size_t position, std::string_view text) {
    std::string message = reason;
    message += " at column ";
    message += std::to_string(position + 1);
    message += " of \"";
    // Control characters are escaped so that the message stays on one log line.
    for (const char c : text.substr(0, MAX_QUOTED)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char HEX[] = "0123456789ABCDEF";
            message += "\\x";
            message += HEX[byte >> 4];
            message += HEX[byte & 0xF];
        } else {
            message += c;
        }
    }
    if (text.size() > MAX_QUOTED) message += "...";
    message += '"';
    return message;
}

}  // namespace

// The base copies reason before the move empties it. Describe reads reason_, so detail_ must stay
// declared after it.
EvaluationError::EvaluationError(std::string reason, size_t position, std::string_view text)
    : std::runtime_error(reason),
      reason_(std::move(reason)),
      position_(position),
      detail_(Describe(reason_, position, text)) {}

}  // namespace Orvane::Core::Math
