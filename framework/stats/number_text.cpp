// Fixed-notation number text with 7 significant digits.
#include "framework/stats/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/format.h"

namespace Orvane::Stats {

void AppendNumberText(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "(0/0)";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "(1/0)" : "(-1/0)";
        return;
    }
    // The common case: the shortest fixed text that reads back, when it has at most 7
    // significant digits (rounding to 7 would give the same digits).
    char fixed[64];
    const auto shortest = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed);
    if (shortest.ec == std::errc()) {
        int significant = 0;
        bool leading = true;
        for (const char* c = fixed; c < shortest.ptr; ++c) {
            if (*c < '0' || *c > '9') continue;
            if (leading && *c == '0') continue;
            leading = false;
            ++significant;
        }
        // Trailing zeros of a whole number are not significant digits of the shortest form.
        const char* end = shortest.ptr;
        if (std::find(static_cast<const char*>(fixed), end, '.') == end)
            for (const char* c = end; c > fixed && c[-1] == '0' && significant > 1; --c) --significant;
        if (significant <= 7) {
            out.append(fixed, shortest.ptr);
            return;
        }
    }
    // Seven significant digits as d.dddddde±X, then laid out without the exponent.
    char sci[32];
    const auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 6);
    const char* p = sci;
    const char* end = result.ptr;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[7];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    while (count > 1 && digits[count - 1] == '0') --count;  // trailing zeros of the fraction
    if (count == 1 && digits[0] == '0') exponent = 0;
    if (exponent >= 0) {
        for (int i = 0; i <= exponent || i < count; ++i) {
            if (i == exponent + 1) out += '.';
            out += i < count ? digits[i] : '0';
        }
    } else {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(digits, static_cast<size_t>(count));
    }
}

std::string NumberText(float value) {
    std::string out;
    AppendNumberText(out, value);
    return out;
}

void AppendIntegerText(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

int ParseIntegerArgument(float value) {
    std::string text;
    AppendNumberText(text, value);
    int parsed = 0;
    if (!engine::ParseInt(text, parsed))
        throw engine::FormatError("Input string was not in a correct format: '" + text + "' is not a 32-bit integer");
    return parsed;
}

}  // namespace Orvane::Stats
