// Composite text formatting as the game data writes it ("{0:D2}", "{1,-8:00.00}", "{0:dd/MM/yyyy}"),
// number text that reads back exactly, and number parsing; culture-invariant under any locale.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/date_time.h"

namespace engine {

// A malformed format string or format item, an argument index out of range, or a format that does
// not apply to its value ("D2" of a float). The message quotes the format text.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of Format, as a plain value. Every integer type widens to int64_t or uint64_t;
// integerBytes remembers its width so that "X" of a negative int shows 8 digits, not 16.
// float stays distinct from double: its default text is the shortest that reads back as the same
// float. A plain char is text; signed/unsigned char are numbers. Other types convert by building
// a FormatArg from their parts (a boxed script value picks the alternative matching its kind).
struct FormatArg {
    enum class Kind : uint8_t { Int, UInt, Double, Float, Bool, String, DateTime, TimeSpan };
    using Storage =
        std::variant<int64_t, uint64_t, double, float, bool, std::string, engine::DateTime, engine::TimeSpan>;

    Storage value;
    uint8_t integerBytes = 8;

    FormatArg() : value(std::string()) {}  // empty text
    // Templates so that nothing converts implicitly (a pointer or an enum to bool or double).
    template <class T>
    requires std::same_as<T, bool> FormatArg(T v) : value(v) {}
    template <class T>
    requires std::same_as<T, char> FormatArg(T v) : value(std::string(1, v)) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, wchar_t>) FormatArg(T v)
        : value(static_cast<int64_t>(v)), integerBytes(sizeof(T)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>) FormatArg(T v)
        : value(static_cast<uint64_t>(v)), integerBytes(sizeof(T)) {}
    template <std::floating_point T> FormatArg(T v) {
        if constexpr (std::same_as<T, float>) value = v;
        else value = static_cast<double>(v);
    }
    FormatArg(std::string v) : value(std::move(v)) {}
    FormatArg(std::string_view v) : value(std::string(v)) {}
    FormatArg(const char* v) : value(std::string(v ? v : "")) {}
    FormatArg(engine::DateTime v) : value(v) {}
    FormatArg(engine::TimeSpan v) : value(v) {}

    Kind kind() const { return static_cast<Kind>(value.index()); }
};

// The non-template core of Format.
std::string FormatImpl(std::string_view format, std::span<const FormatArg> args);
void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args);

// Format("{0} of {1}", 3, 10). An item is {index[,alignment][:formatString]}: alignment pads with
// spaces to that many characters (negative = left-aligned), "{{" and "}}" are literal braces.
// Numbers take the standard formats (D, X, F, N, E, G, P, C, R, each with an optional precision)
// or custom patterns ("00.00", "#,##0", "0.#%", "0.00E+00", "pos;neg;zero"); DateTime and TimeSpan
// take their patterns (date_time.h); text and booleans ignore the format string.
// Throws FormatError for a malformed string, a missing argument or a format that does not apply.
template <class... Args> std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatImpl(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatImpl(format, list);
    }
}

// One value with a format string, as "{0:formatString}" would print it.
std::string FormatValue(const FormatArg& value, std::string_view formatString = {});
void AppendValue(std::string& out, const FormatArg& value, std::string_view formatString);

// ToString(1.5f) == "1.5", ToString(7, "D2") == "07", ToString(2.5f, "0.00") == "2.50".
// Default text: integers plain, "True"/"False", floating-point values the shortest text that
// reads back to the same float (or double), in fixed notation unless the decimal exponent
// reaches 9 for float (15 for double; or the digit count, if larger) or falls below -4:
// "1E+10", "1E-05", "-0", "NaN", "Infinity".
template <class T>
requires std::constructible_from<FormatArg, const T&> std::string ToString(const T& value,
                                                                           std::string_view formatString = {}) {
    return FormatValue(FormatArg(value), formatString);
}

// Culture-invariant parsing of the whole text: surrounding spaces and a leading '+' are accepted,
// nothing else may follow the number. Floats also read "NaN", "Infinity", "-Infinity" (any case,
// "inf" too) and exponents; a value too large for the type reads as an infinity. Integers that do
// not fit fail. Returns false and leaves out unchanged on failure.
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
bool ParseInt(std::string_view text, int& out);
bool ParseInt(std::string_view text, int64_t& out);

}  // namespace engine
