// Reads arithmetic text as tokens: numbers, + - * /, parentheses and the end of the text.
// Hot paths are inline here because the evaluator calls them once per character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Orvane::Core::Math {

class Tokenizer {
public:
    // `Eof` is written "EOF" in messages (the bare name is a C library macro).
    enum class Token : uint8_t { Eof = 0, Add, Subtract, Multiply, Divide, OpenParens, CloseParens, Number };

    static constexpr char CHAR_EOF = '\0';
    static constexpr char CHAR_PLUS = '+';
    static constexpr char CHAR_MINUS = '-';
    static constexpr char CHAR_MULT = '*';
    static constexpr char CHAR_DIV = '/';
    static constexpr char CHAR_S_PARENTHESIS = '(';
    static constexpr char CHAR_E_PARENTHESIS = ')';
    static constexpr char CHAR_DOT = '.';

    // Reads the first character and the first token (which may throw EvaluationError).
    explicit Tokenizer(std::string_view text) : text_(text) {
        currentCharacter_ = text_.empty() ? CHAR_EOF : text_[0];
        NextToken();
    }

    char currentCharacter() const { return currentCharacter_; }
    Token currentToken() const { return currentToken_; }
    float number() const { return number_; }  // value of the last Number token
    std::string_view identifier() const { return {}; }  // the language has no identifiers
    size_t tokenPosition() const { return tokenStart_; }
    std::string_view text() const { return text_; }

    static std::string_view TokenName(Token token);

    // Moves to the next token; throws EvaluationError on a character that starts none.
    void NextToken() {
        for (;;) {
            const char c = currentCharacter_;
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                NextCharacter();
            } else if (static_cast<unsigned char>(c) >= 0x80 && SkipUnicodeSpace()) {
                continue;
            } else {
                break;
            }
        }
        tokenStart_ = position_;
        switch (currentCharacter_) {
            case CHAR_EOF: currentToken_ = Token::Eof; return;
            case CHAR_PLUS: currentToken_ = Token::Add; break;
            case CHAR_MINUS: currentToken_ = Token::Subtract; break;
            case CHAR_MULT: currentToken_ = Token::Multiply; break;
            case CHAR_DIV: currentToken_ = Token::Divide; break;
            case CHAR_S_PARENTHESIS: currentToken_ = Token::OpenParens; break;
            case CHAR_E_PARENTHESIS: currentToken_ = Token::CloseParens; break;
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
            case CHAR_DOT: ReadNumber(); return;
            default: FailUnexpectedCharacter();
        }
        NextCharacter();
    }

    // Throws EvaluationError with the reason, at the current token.
    [[noreturn]] void Fail(std::string_view reason) const;

private:
    void NextCharacter() {
        ++position_;
        currentCharacter_ = position_ < text_.size() ? text_[position_] : CHAR_EOF;
    }

    void ReadNumber() {
        // Up to 7 digits in all and 10 after the point: the quotient of two exact floats is
        // correctly rounded, so the common short numbers skip the general parse.
        uint32_t mantissa = 0;
        int digits = 0;
        int fraction = -1;
        for (;;) {
            const char c = currentCharacter_;
            if (c >= '0' && c <= '9') {
                if (digits < 9) mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
                ++digits;
                if (fraction >= 0) ++fraction;
            } else if (c == CHAR_DOT && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
            NextCharacter();
        }
        currentToken_ = Token::Number;
        if (digits > 0 && digits <= 7 && fraction <= 10) {
            static constexpr float POWERS[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
            const float m = static_cast<float>(mantissa);
            number_ = fraction > 0 ? m / POWERS[fraction] : m;
        } else {
            ReadNumberSlow();
        }
    }

    void ReadNumberSlow();
    bool SkipUnicodeSpace();
    [[noreturn]] void FailUnexpectedCharacter() const;

    std::string_view text_;
    size_t position_ = 0;
    size_t tokenStart_ = 0;
    char currentCharacter_ = CHAR_EOF;
    Token currentToken_ = Token::Eof;
    float number_ = 0;
};

}  // namespace Orvane::Core::Math
