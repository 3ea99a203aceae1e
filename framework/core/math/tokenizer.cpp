// The tokenizer's cold paths: long numbers, Unicode white space and its errors.
#include "framework/core/math/tokenizer.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

#include "framework/core/math/evaluation_error.h"

namespace Orvane::Core::Math {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when it is not one.
size_t Utf8Length(std::string_view s, uint32_t& codePoint) {
    // The first byte is read unchecked, so s must not be empty.
    const auto lead = static_cast<unsigned char>(s[0]);
    size_t length;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
    // below inside s.
    if (s.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 80 83 goes from 0x2 to 0x80 to 0x2003, a space
        // in IsUnicodeSpace's list.
        codePoint = (codePoint << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return 0;
    return length;
}

// ASCII blanks are not listed, so they give false here.
bool IsUnicodeSpace(uint32_t c) {
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string_view Tokenizer::TokenName(Token token) {
    switch (token) {
        case Token::Eof: return "EOF";
        case Token::Add: return "Add";
        case Token::Subtract: return "Subtract";
        case Token::Multiply: return "Multiply";
        case Token::Divide: return "Divide";
        case Token::OpenParens: return "OpenParens";
        case Token::CloseParens: return "CloseParens";
        case Token::Number: return "Number";
    }
    return "Unknown";
}

// Reports the start of the current token, not the place where reading stopped.
void Tokenizer::Fail(std::string_view reason) const { throw EvaluationError(std::string(reason), tokenStart_, text_); }

void Tokenizer::ReadNumberSlow() {
    // The number's text runs from tokenStart_ up to position_, so position_ must already be past
    // its last character.
    const std::string_view digits = text_.substr(tokenStart_, position_ - tokenStart_);
    float value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A conversion that stops early is refused: for a lone "." nothing is converted and end stays
    // at the start. Out of range is let through, because such text is well formed and gets its
    // value below.
    if (end != digits.data() + digits.size() && error != std::errc::result_out_of_range) {
        Fail("Invalid number: " + std::string(digits));
    }
    if (error == std::errc::result_out_of_range) {
        // Only digits and one point were read: a nonzero integer part overflowed, else it underflowed.
        bool large = false;
        // from_chars leaves value untouched when out of range, so the digits before the point
        // decide: a 1 with 39 zeros gives infinity, while 0.00...01 with fifty zeros after the
        // point gives 0.
        for (const char c : digits) {
            if (c == CHAR_DOT) break;
            if (c != '0') large = true;
        }
        value = large ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (error != std::errc()) {
        Fail("Invalid number: " + std::string(digits));
    }
    number_ = value;
}

// On false nothing has been consumed, so the caller can still treat the character as something
// else.
bool Tokenizer::SkipUnicodeSpace() {
    uint32_t codePoint = 0;
    const size_t length = Utf8Length(text_.substr(position_), codePoint);
    if (length == 0 || !IsUnicodeSpace(codePoint)) return false;
    // The length is in bytes, so a three-byte space takes three steps.
    for (size_t i = 0; i < length; ++i) NextCharacter();
    return true;
}

void Tokenizer::FailUnexpectedCharacter() const {
    // Control characters and broken bytes are named rather than written: the message ends up
    // on one log line.
    const std::string_view rest = text_.substr(tokenStart_);
    uint32_t codePoint = 0;
    const size_t length = Utf8Length(rest, codePoint);
    char shown[16];
    // With length 0 codePoint may be unset or half built, so the first raw byte is shown instead,
    // as in "byte 0xFF".
    if (length == 0) {
        std::snprintf(shown, sizeof shown, "byte 0x%02X", static_cast<unsigned>(static_cast<unsigned char>(rest[0])));
    } else if (codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0)) {
        std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(codePoint));
    } else {
        // Quotes the whole sequence, so a multi-byte character is not split in the message. Fail
        // throws, so the call below is reached just by the two branches that fill shown.
        Fail("Unexpected character: " + std::string(rest.substr(0, length)));
    }
    Fail(std::string("Unexpected character: ") + shown);
}

}  // namespace Orvane::Core::Math
