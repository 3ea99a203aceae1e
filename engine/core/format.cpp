// Composite formatting and number text. Numbers go through a decimal digit buffer filled by
// std::to_chars (never the C locale or iostreams), then the standard or custom format renders it.
#include "engine/core/format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Checked by CheckPrecision before a standard format is rendered. Digits and the conversion buffer
// are sized for it: raising the limit means enlarging Digits::digit too.
constexpr int MAX_PRECISION = 99;
// Custom patterns round the text of this many significant digits, half away from zero, as the
// classic runtime does: 1.005 with "0.00" gives "1.01" although the double is just below 1.005.
constexpr int DOUBLE_CUSTOM_DIGITS = 15;
// AppendFloating passes this or the double count to DigitsFromFloating, so a custom pattern sees
// text already cut to that length and RoundDigits then rounds that text, not the binary value.
constexpr int FLOAT_CUSTOM_DIGITS = 7;
// The default text switches to scientific notation from this decimal exponent on.
constexpr int DOUBLE_GENERAL_LIMIT = 15;
// Nine digits are enough to tell any two floats apart, so the shortest text of a float does not
// push the limit higher, whereas a double may need up to 17 and raises its own limit in
// AppendFloating.
constexpr int FLOAT_GENERAL_LIMIT = 9;
constexpr std::string_view CURRENCY_SYMBOL = "\xC2\xA4";  // the invariant culture's "¤"
constexpr std::string_view PER_MILLE = "\xE2\x80\xB0";  // "‰"

// value = 0.d1 d2 ... dn * 10^scale, without leading or trailing zeros; zero has no digits.
// Room for the longest fixed text: 309 integer digits of a double and 99 + 2 decimals.
struct Digits {
    // Only the first `count` entries hold meaningful characters; there is no terminator and the
    // rest is uninitialized.
    char digit[512];
    int count = 0;
    // Places the decimal point relative to the first digit: 1234.5 has scale 4, 0.5 has scale 0
    // and 0.05 has scale -1. Positive values equal the number of integer digits.
    int scale = 0;
    bool negative = false;
};

// Dropping zeros at the end leaves the value alone because scale is measured from the front:
// "1200" with scale 4 becomes "12" with scale 4, and the renderers fill in the zeros again.
void TrimTrailingZeros(Digits& d) {
    while (d.count > 0 && d.digit[d.count - 1] == '0') --d.count;
    // Zero has one canonical form, count 0 and scale 0. Text such as "0.00" arrives here with
    // scale -2, which would otherwise be taken for a position.
    if (d.count == 0) d.scale = 0;
}

// Reads what std::to_chars wrote, fixed or scientific: [-]ddd[.ddd][e(+|-)dd].
void DigitsFromChars(Digits& d, const char* p, const char* end) {
    d.count = 0;
    d.scale = 0;
    d.negative = false;
    if (p < end && *p == '-') {
        d.negative = true;
        ++p;
    }
    bool afterPoint = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (d.count == 0 && *p == '0') {
            // Zeros before the first nonzero digit are not stored, but after the point each moves
            // the value down one place: "0.0012" gives digits "12" and scale -2.
            if (afterPoint) --d.scale;
        } else {
            d.digit[d.count++] = *p;
            // Each stored digit left of the point raises the scale, so "123.45" ends with scale 3.
            if (!afterPoint) ++d.scale;
        }
    }
    if (p < end && *p == 'e') {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) ++p;
        int exponent = 0;
        for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
        // The written exponent shifts the scale found in the mantissa: "1.5e+03" has scale 1 from
        // its single integer digit, plus 3, which is 4, so 0.15 * 10^4 = 1500.
        d.scale += negativeExponent ? -exponent : exponent;
    }
    TrimTrailingZeros(d);
}

// Peels digits off from the low end and then copies them in reverse. A magnitude of 0 skips both
// loops and yields the canonical zero with no digits.
void DigitsFromInteger(Digits& d, uint64_t magnitude, bool negative) {
    // The largest uint64_t, 18446744073709551615, has exactly 20 digits.
    char reversed[20];
    int n = 0;
    while (magnitude != 0) {
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    d.negative = negative;
    // Must be taken before the copy loop below, which counts n down to 0.
    d.scale = n;
    d.count = 0;
    while (n > 0) d.digit[d.count++] = reversed[--n];
    TrimTrailingZeros(d);
}

enum class DigitMode { Shortest, Significant, Fixed };

// Shortest: the fewest digits that read back to the same value. Significant/Fixed: correctly
// rounded from the exact binary value to `precision` significant digits / decimals.
template <class T> void DigitsFromFloating(Digits& d, T value, DigitMode mode, int precision) {
    // The longest text is a fixed double with a sign, 309 integer digits, the point and 101
    // decimals, 412 characters in all, so the conversions fit and r.ec is not consulted.
    char buffer[sizeof(Digits::digit) + 16];
    char* const end = buffer + sizeof buffer;
    std::to_chars_result r{};
    switch (mode) {
        case DigitMode::Shortest: r = std::to_chars(buffer, end, value, std::chars_format::scientific); break;
        case DigitMode::Significant:
            // std::to_chars counts precision after the point, and scientific text has one digit
            // before it, so 15 significant digits are asked for as 14. Callers must pass at least
            // 1.
            r = std::to_chars(buffer, end, value, std::chars_format::scientific, precision - 1);
            break;
        case DigitMode::Fixed: r = std::to_chars(buffer, end, value, std::chars_format::fixed, precision); break;
    }
    DigitsFromChars(d, buffer, r.ptr);
    // Holds for zero as well, so -0.0, or a negative value rounded to zero, has count 0 with
    // negative set. Each format decides whether that sign is shown.
    d.negative = std::signbit(value);
}

// Keeps `pos` leading digits, rounding half away from zero on the decimal text.
void RoundDigits(Digits& d, int pos) {
    // `i` stops at `pos` or at the end of the digits. With a negative `pos` it stays 0 and cannot
    // equal `pos`, so the value becomes zero: 0.06 kept to whole units has pos -1.
    int i = 0;
    while (i < pos && i < d.count) ++i;
    // Nines that receive the carry would turn into trailing zeros, so they are dropped instead of
    // rewritten: 1995 kept to 3 digits becomes "2" with an unchanged scale.
    if (i == pos && i < d.count && d.digit[i] >= '5') {
        while (i > 0 && d.digit[i - 1] == '9') --i;
        if (i > 0) {
            ++d.digit[i - 1];
        } else {
            // The carry ran past the first digit, so the number gains a place: "999" with scale 3
            // kept to 2 digits becomes "1" with scale 4, which is 1000. This also serves pos 0,
            // where 0.6 rounds to 1.
            ++d.scale;
            d.digit[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && d.digit[i - 1] == '0') --i;
    }
    d.count = i;
    // `negative` is left as it was, so callers that hide the sign of a rounded zero have to test
    // count.
    if (d.count == 0) d.scale = 0;
}

// `minDigits` pads with zeros but does not truncate, and `positiveSign` affects only exponents of
// zero or more: 3 with letter 'E', 3 digits and a sign gives "E+003".
void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool positiveSign) {
    out += letter;
    if (exponent < 0) {
        out += '-';
        exponent = -exponent;
    } else if (positiveSign) {
        out += '+';
    }
    char reversed[12];
    int n = 0;
    // A do loop, so that exponent 0 still yields one digit.
    do {
        reversed[n++] = static_cast<char>('0' + exponent % 10);
        exponent /= 10;
    } while (exponent != 0);
    for (int i = n; i < minDigits; ++i) out += '0';
    while (n > 0) out += reversed[--n];
}

// Integer part (with "," every three digits when grouped) and exactly `decimals` decimals.
void AppendFixed(std::string& out, const Digits& d, int decimals, bool grouped) {
    // Digits beyond `decimals` are cut off, not rounded, so the caller must already have rounded
    // to that many decimals. Values below 1 have a scale of 0 or less and get a single "0" before
    // the point.
    const int integerDigits = std::max(d.scale, 0);
    if (integerDigits == 0) out += '0';
    for (int i = 0; i < integerDigits; ++i) {
        // Past the stored digits the trimmed zeros are restored: "12" with scale 4 prints as 1200.
        out += i < d.count ? d.digit[i] : '0';
        // Counts the integer digits still to come. In 1234567 it is 6 after the first digit and 3
        // after the fourth, giving 1,234,567.
        const int remaining = integerDigits - 1 - i;
        if (grouped && remaining > 0 && remaining % 3 == 0) out += ',';
    }
    if (decimals > 0) {
        out += '.';
        for (int j = 0; j < decimals; ++j) {
            // A negative index stands for a zero between the point and the first digit: 0.05 has
            // scale -1, so j = 0 gives index -1 and writes '0', then j = 1 gives index 0 and
            // writes '5'.
            const int index = d.scale + j;
            out += index >= 0 && index < d.count ? d.digit[index] : '0';
        }
    }
}

// Expects digits already rounded to `decimals` + 1 significant ones and fills up with zeros when
// fewer are stored.
void AppendScientific(std::string& out, const Digits& d, int decimals, char letter) {
    out += d.count > 0 ? d.digit[0] : '0';
    if (decimals > 0) {
        out += '.';
        for (int j = 1; j <= decimals; ++j) out += j < d.count ? d.digit[j] : '0';
    }
    // One digit stands before the point here but none in Digits, hence scale - 1: 1500 has scale 4
    // and exponent 3. Zero has no first digit and is given exponent 0.
    AppendExponent(out, d.count > 0 ? d.scale - 1 : 0, letter, 3, true);
}

// Fixed notation unless the exponent reaches maxDigits or falls below -4; no trailing zeros.
void AppendGeneral(std::string& out, const Digits& d, int maxDigits, char letter) {
    // Counts the integer digits still to write; when negative, the zeros needed between the point
    // and the first digit.
    int digitPos = d.scale;
    bool scientific = false;
    // The scale is one more than the exponent, so 0.0001 (scale -3) stays fixed and 0.00001 (scale
    // -4) becomes "1E-05".
    if (digitPos > maxDigits || digitPos < -3) {
        // Scientific text takes one digit before the point, whatever the scale: "123" with scale 5
        // and a limit of 3 gives "1.23E+04".
        digitPos = 1;
        scientific = true;
    }
    int i = 0;
    if (digitPos > 0) {
        do {
            out += i < d.count ? d.digit[i++] : '0';
        } while (--digitPos > 0);
    } else {
        out += '0';
    }
    // After the integer loop digitPos is 0 and leftover digits alone call for a point. For 0.001
    // it is -2, which adds "00" before the "1".
    if (i < d.count || digitPos < 0) {
        out += '.';
        for (; digitPos < 0; ++digitPos) out += '0';
        while (i < d.count) out += d.digit[i++];
    }
    if (scientific) AppendExponent(out, d.scale - 1, letter, 2, true);
}

// Start of section 0 (positive), 1 (negative) or 2 (zero) of a custom pattern; a missing or
// empty section falls back to the first.
size_t FindSection(std::string_view f, int section) {
    // Callers also read a result of 0 as "the first section is in use", which decides whether
    // AppendCustom adds a minus sign.
    if (section == 0) return 0;
    size_t src = 0;
    while (src < f.size()) {
        const char ch = f[src++];
        switch (ch) {
            case '\'':
            case '"':
                // Quoted text is skipped whole, so a ';' inside it does not end a section. An
                // unclosed quote runs to the end of the pattern.
                while (src < f.size() && f[src++] != ch) {}
                break;
            case '\\':
                if (src < f.size()) ++src;
                break;
            case ';':
                // Counts separators down to the wanted one. In "0;;zero" section 1 is empty and
                // falls back to 0, while section 2 starts at index 3.
                if (--section != 0) break;
                if (src < f.size() && f[src] != ';') return src;
                return 0;
            default: break;
        }
    }
    return 0;
}

// Custom numeric pattern: 0 # . , % ‰ E0 E+0 e-0, quotes, '\' escapes and ';' sections. The
// digits must be exact (integers) or the 15/7 significant digits of a double/float.
void AppendCustom(std::string& out, Digits& d, std::string_view f) {
    // Works in two passes over the chosen section: the first counts placeholders and scaling and
    // rounds `d` in place, the second writes the output. Both must skip quotes and escapes and
    // recognize exponents alike, or the counted positions would not match the written ones.
    const size_t n = f.size();
    // Zero is tested before the sign, so -0.0 takes the zero section.
    size_t section = FindSection(f, d.count == 0 ? 2 : d.negative ? 1 : 0);
    int digitCount = 0, decimalPos = -1, firstDigit = INT_MAX, lastDigit = 0;
    int scaleAdjust = 0, thousandPos = -1, thousandCount = 0;
    bool thousandSeps = false, scientific = false;
    // Runs a second time only when rounding leaves nothing and the zero section differs: -0.001
    // with "0.00;(0.00);zero" starts in section 1, rounds to zero and prints "zero". By then count
    // is 0, so there can be no third round. All counters restart because they describe one
    // section.
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT_MAX;
        lastDigit = 0;
        scaleAdjust = 0;
        thousandPos = -1;
        thousandCount = 0;
        thousandSeps = false;
        scientific = false;
        size_t src = section;
        while (src < n) {
            const char ch = f[src++];
            if (ch == ';') break;
            switch (ch) {
                case '#': ++digitCount; break;
                case '0':
                    // Index of the first '0' placeholder; lastDigit is the index just past the
                    // last one. Both are turned into distances from the point after the loop.
                    if (firstDigit == INT_MAX) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // Commas between digits group; commas right before the point divide by 1000.
                    if (digitCount > 0 && decimalPos < 0) {
                        // A repeated comma at the same digit position adds to the run, while one
                        // at a new position proves that the earlier comma stood between digits.
                        // "0,," ends with thousandCount 2, and 1234567 prints as 1.
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                // Scales by 100 here; the sign itself is copied as ordinary text in the second
                // pass.
                case '%': scaleAdjust += 2; break;
                case '\xE2':
                    // The lead byte 0xE2 also begins other UTF-8 characters, so the full three
                    // bytes are compared before the value is scaled.
                    if (f.substr(src - 1, PER_MILLE.size()) == PER_MILLE) {
                        scaleAdjust += 3;
                        src += PER_MILLE.size() - 1;
                    }
                    break;
                case '\'':
                case '"':
                    while (src < n && f[src++] != ch) {}
                    break;
                case '\\':
                    if (src < n) ++src;
                    break;
                case 'E':
                case 'e':
                    // An 'E' is an exponent only when a '0' follows, directly or after one sign;
                    // otherwise it is literal text.
                    if ((src < n && f[src] == '0') ||
                        (src + 1 < n && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
                        while (++src < n && f[src] == '0') {}
                        scientific = true;
                    }
                    break;
                default: break;
            }
        }
        // Without a point, all placeholders belong to the integer part.
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // In "0,0," the last comma touches the point and divides by 1000, while the one before
            // it has already turned on grouping.
            if (thousandPos == decimalPos) scaleAdjust -= thousandCount * 3;
            else thousandSeps = true;
        }
        if (d.count != 0) {
            d.scale += scaleAdjust;
            // Fixed patterns keep the integer digits plus one digit per decimal placeholder:
            // 1234.567 with "0.0" keeps 4 + 2 - 1 = 5, giving 1234.6. A scientific pattern keeps
            // as many significant digits as it has placeholders.
            RoundDigits(d, scientific ? digitCount : d.scale + digitCount - decimalPos);
            if (d.count == 0) {
                // Without a zero section this is 0, so a negative value that vanishes in section 1
                // is rendered by the first section.
                const size_t zero = FindSection(f, 2);
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        } else {
            d.scale = 0;
        }
        break;
    }

    // From here these are places relative to the point: how many integer digits are forced, and
    // minus the number of forced decimals. "#00.0#" gives 2 and -1.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    // digitPos is the place about to be written: 1 is the units, 0 the first decimal, -1 the
    // second. A positive `adjust` counts integer digits beyond the placeholders, a negative one
    // the leading placeholders that have no digit. 1234 in "0.0" starts at digitPos 4 with adjust
    // 3.
    int digitPos = 0, adjust = 0;
    if (scientific) {
        digitPos = decimalPos;
    } else {
        digitPos = std::max(d.scale, decimalPos);
        adjust = d.scale - decimalPos;
    }
    // A separator follows the digit at positions 4, 7, 10... counted from the point.
    const int groupedDigits = thousandSeps ? std::max(firstDigit, digitPos + std::min(adjust, 0)) : 0;
    // Called after the digit at `pos` is written, with `pos` still naming that digit's place.
    auto separator = [&](int pos) {
        if (thousandSeps && pos > 1 && (pos - 1) % 3 == 0 && pos - 1 < groupedDigits) out += ',';
    };

    // The minus goes in here at the end, ahead of any literal prefix: -5 with "$0" gives "-$5".
    const size_t start = out.size();
    bool decimalWritten = false;
    int cur = 0;
    size_t src = section;
    while (src < n) {
        char ch = f[src++];
        if (ch == ';') break;
        // Surplus integer digits wait for the first placeholder or point, so literals before it
        // stay in front. The point counts too: 12.5 with ".00" writes "12" there and ends as
        // "12.50".
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            for (; adjust > 0; --adjust, --digitPos) {
                out += cur < d.count ? d.digit[cur++] : '0';
                separator(digitPos);
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = 0;
                // The value has no digit at this place yet. A zero is written only from the first
                // '0' placeholder on: 5 gives "005" with "000" but "5" with "###". The same branch
                // writes the zeros after the point in 0.05.
                if (adjust < 0) {
                    ++adjust;
                    c = digitPos <= firstDigit ? '0' : 0;
                } else {
                    // Once the digits run out, zeros continue only as far as the last '0'
                    // placeholder: 1.5 gives "1.50" with "0.00" and "1.5" with "0.0#".
                    c = cur < d.count ? d.digit[cur++] : digitPos > lastDigit ? '0' : 0;
                }
                if (c != 0) {
                    out += c;
                    separator(digitPos);
                }
                --digitPos;
                break;
            }
            case '.':
                if (digitPos != 0 || decimalWritten) break;
                // The point is left out when no decimal is forced and no digit remains, so 5 with
                // "0.##" prints "5".
                if (lastDigit < 0 || (decimalPos < digitCount && cur < d.count)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            // Grouping and scaling were settled in the first pass, so an unquoted comma leaves no
            // text of its own.
            case ',': break;
            case '\'':
            case '"':
                while (src < n && f[src] != ch) out += f[src++];
                if (src < n) ++src;
                break;
            case '\\':
                if (src < n) out += f[src++];
                break;
            case 'E':
            case 'e': {
                if (!scientific) {
                    out += ch;
                    if (src < n && (f[src] == '+' || f[src] == '-')) out += f[src++];
                    while (src < n && f[src] == '0') out += f[src++];
                    break;
                }
                bool positiveSign = false;
                int minDigits = 0;
                if (src < n && f[src] == '0') {
                    // Counts the zero already under `src`, because the loop below advances before
                    // it looks. After a sign, that advance lands on the first zero instead, so
                    // "E+000" gives 3.
                    ++minDigits;
                } else if (src + 1 < n && f[src] == '+' && f[src + 1] == '0') {
                    positiveSign = true;
                } else if (!(src + 1 < n && f[src] == '-' && f[src + 1] == '0')) {
                    out += ch;
                    break;
                }
                while (++src < n && f[src] == '0') ++minDigits;
                // The mantissa has decimalPos integer digits, so the exponent shrinks by that
                // many: 1234 has scale 4 and prints as 1.2E+3 with "0.0E+0" but 12.3E+2 with
                // "00.0E+0".
                AppendExponent(out, d.count == 0 ? 0 : d.scale - decimalPos, ch, std::min(minDigits, 10), positiveSign);
                // The exponent is written once; a later "E0" in the same section is copied as
                // text.
                scientific = false;
                break;
            }
            default: out += ch; break;
        }
    }
    // A value that rounds to zero shows no sign; a negative section supplies its own.
    if (d.negative && section == 0 && d.count != 0) out.insert(start, 1, '-');
}

struct Standard {
    char letter = 0;
    // Distinct from 0, which is a real request: "F" uses two decimals, "F0" none.
    int precision = -1;  // none given
};

// A letter with up to nine digits is a standard format; anything else is a custom pattern.
bool ParseStandard(std::string_view f, Standard& s) {
    // The length limit keeps the precision at nine digits, at most 999999999, which fits an int.
    // On false `s` is untouched, so the caller's default survives.
    if (f.empty() || !((f[0] >= 'A' && f[0] <= 'Z') || (f[0] >= 'a' && f[0] <= 'z')) || f.size() > 10) return false;
    int precision = f.size() == 1 ? -1 : 0;
    for (size_t i = 1; i < f.size(); ++i) {
        if (f[i] < '0' || f[i] > '9') return false;
        precision = precision * 10 + (f[i] - '0');
    }
    s.letter = f[0];
    s.precision = precision;
    return true;
}

[[noreturn]] void ThrowBadFormat(std::string_view f, const char* what) {
    throw FormatError("bad numeric format \"" + std::string(f) + "\": " + what);
}

// Separate from parsing so that "F100" is reported as an error instead of being taken for a custom
// pattern.
void CheckPrecision(const Standard& s, std::string_view f) {
    if (s.precision > MAX_PRECISION) ThrowBadFormat(f, "the precision is above 99");
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void AppendSigned(std::string& out, const Digits& d, bool showMinus) {
    if (showMinus && d.negative) out += '-';
}

// Picks how the digits are produced for each format, then hands them to the matching renderer. An
// empty format acts as 'G' without precision.
template <class T> void AppendFloating(std::string& out, T value, std::string_view f) {
    constexpr bool IS_FLOAT = std::is_same_v<T, float>;
    // NaN and the infinities leave before the format is looked at, since their std::to_chars text
    // has no digits for DigitsFromChars to read.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    Digits d;
    Standard s{'G', -1};
    if (!f.empty() && !ParseStandard(f, s)) {
        DigitsFromFloating(d, value, DigitMode::Significant, IS_FLOAT ? FLOAT_CUSTOM_DIGITS : DOUBLE_CUSTOM_DIGITS);
        AppendCustom(out, d, f);
        return;
    }
    CheckPrecision(s, f);
    const char letter = Upper(s.letter);
    // The case of the letter shows only in the exponent: "e2" writes 'e', "E2" writes 'E'.
    const bool lower = s.letter != letter;
    int p = s.precision;
    switch (letter) {
        case 'R':
        case 'G':
            if (letter == 'R' || p <= 0) {
                DigitsFromFloating(d, value, DigitMode::Shortest, 0);
                // Raised to the digit count so that a long shortest text is not forced into
                // scientific form: 1234567890123456 has 16 digits and scale 16, above the default
                // of 15, and still prints in full.
                p = std::max(d.count, IS_FLOAT ? FLOAT_GENERAL_LIMIT : DOUBLE_GENERAL_LIMIT);
            } else {
                DigitsFromFloating(d, value, DigitMode::Significant, p);
            }
            AppendSigned(out, d, true);  // "-0" too: the sign of zero survives a round trip
            AppendGeneral(out, d, p, lower ? 'e' : 'E');
            return;
        case 'E':
            if (p < 0) p = 6;
            DigitsFromFloating(d, value, DigitMode::Significant, p + 1);
            // Tested after rounding, so a value that shows as zero gets no minus; 'F', 'N', 'P'
            // and 'C' do the same, and -0.001 with "F2" gives "0.00".
            AppendSigned(out, d, d.count != 0);
            AppendScientific(out, d, p, lower ? 'e' : 'E');
            return;
        case 'F':
        case 'N':
            if (p < 0) p = 2;
            DigitsFromFloating(d, value, DigitMode::Fixed, p);
            AppendSigned(out, d, d.count != 0);
            AppendFixed(out, d, p, letter == 'N');
            return;
        case 'P':
            if (p < 0) p = 2;
            // Two more decimals are kept because the scale then moves by two: 0.1234 with "P1"
            // rounds to 0.123 and prints "12.3 %".
            DigitsFromFloating(d, value, DigitMode::Fixed, p + 2);
            // Zero must keep scale 0, or AppendFixed would print two integer zeros.
            if (d.count != 0) d.scale += 2;
            AppendSigned(out, d, d.count != 0);
            AppendFixed(out, d, p, true);
            out += " %";
            return;
        case 'C': {
            if (p < 0) p = 2;
            DigitsFromFloating(d, value, DigitMode::Fixed, p);
            const bool negative = d.negative && d.count != 0;
            if (negative) out += '(';
            out += CURRENCY_SYMBOL;
            AppendFixed(out, d, p, true);
            if (negative) out += ')';
            return;
        }
        case 'D':
        case 'X': ThrowBadFormat(f, IS_FLOAT ? "needs an integer, not a float" : "needs an integer, not a double");
        default: ThrowBadFormat(f, "unknown standard numeric format");
    }
}

// std::to_chars gives lowercase hex, which Upper changes on request. `minDigits` may be -1 for
// "none given", which adds no padding, and 0 prints as "0".
void AppendUnsigned(std::string& out, uint64_t v, int minDigits, int base, bool lower) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, base);
    for (int i = static_cast<int>(r.ptr - buffer); i < minDigits; ++i) out += '0';
    for (const char* p = buffer; p < r.ptr; ++p) out += lower ? *p : Upper(*p);
}

// Takes sign and magnitude apart so that one path covers the whole uint64_t range as well as the
// lowest int64_t. `bytes` matters only for 'X'.
void AppendInteger(std::string& out, uint64_t magnitude, bool negative, int bytes, std::string_view f) {
    Standard s{'D', -1};
    Digits d;
    if (!f.empty() && !ParseStandard(f, s)) {
        DigitsFromInteger(d, magnitude, negative);
        AppendCustom(out, d, f);
        return;
    }
    CheckPrecision(s, f);
    const char letter = Upper(s.letter);
    const bool lower = s.letter != letter;
    int p = s.precision;
    switch (letter) {
        case 'D':
        case 'R':
            if (negative) out += '-';
            // Padding counts digits without the sign: -5 with "D3" gives "-005".
            AppendUnsigned(out, magnitude, letter == 'D' ? p : 0, 10, false);
            return;
        case 'X': {
            // Negative values show their two's complement at the argument's own width.
            uint64_t bits = negative ? 0 - magnitude : magnitude;
            // A 2-byte -1 becomes 64 one bits masked to FFFF. Eight bytes skip the mask, as
            // shifting a 64-bit value by 64 is undefined.
            if (bytes < 8) bits &= (uint64_t{1} << (bytes * 8)) - 1;
            AppendUnsigned(out, bits, p, 16, lower);
            return;
        }
        case 'G':
            DigitsFromInteger(d, magnitude, negative);
            // Without a precision all integer digits fit and the text stays fixed; zero needs at
            // least 1. With "G2", 1234 rounds to "12" at scale 4 and prints "1.2E+03".
            if (p <= 0) p = std::max(d.scale, 1);
            RoundDigits(d, p);
            if (negative) out += '-';
            AppendGeneral(out, d, p, lower ? 'e' : 'E');
            return;
        case 'E':
            if (p < 0) p = 6;
            DigitsFromInteger(d, magnitude, negative);
            RoundDigits(d, p + 1);
            // `negative` can be used without looking at count: at least one leading digit is kept,
            // so a nonzero integer cannot round to zero.
            if (negative) out += '-';
            AppendScientific(out, d, p, lower ? 'e' : 'E');
            return;
        case 'F':
        case 'N':
            if (p < 0) p = 2;
            DigitsFromInteger(d, magnitude, negative);
            if (negative) out += '-';
            // No rounding step is needed, as an integer has only zeros for decimals.
            AppendFixed(out, d, p, letter == 'N');
            return;
        case 'P':
            if (p < 0) p = 2;
            DigitsFromInteger(d, magnitude, negative);
            if (d.count != 0) d.scale += 2;
            if (negative) out += '-';
            AppendFixed(out, d, p, true);
            out += " %";
            return;
        case 'C':
            if (p < 0) p = 2;
            DigitsFromInteger(d, magnitude, negative);
            if (negative) out += '(';
            out += CURRENCY_SYMBOL;
            AppendFixed(out, d, p, true);
            if (negative) out += ')';
            return;
        default: ThrowBadFormat(f, "unknown standard numeric format");
    }
}

[[noreturn]] void ThrowComposite(std::string_view format, size_t pos, const std::string& what) {
    throw FormatError("Format: " + what + " at position " + std::to_string(pos) + " in \"" + std::string(format) +
                      "\"");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two-byte "¤" adds 1 to
// an item's width.
size_t CodePoints(std::string_view s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string_view TrimSpaces(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Whether the nonzero part of a decimal number starts left of the point (an overflow when it
// cannot be represented) or right of it (an underflow).
bool IsLargeMagnitude(std::string_view s) {
    // "1e400" gives 1 + 400 = 401, large; "0.001e-400" gives -2 - 400 = -402, small.
    int position = 0;  // decimal exponent of the first nonzero digit, +1
    bool found = false, afterPoint = false;
    size_t i = 0;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            afterPoint = true;
        } else if (!found && s[i] == '0') {
            if (afterPoint) --position;
        } else {
            if (!found) found = true;
            if (!afterPoint) ++position;
        }
    }
    // Stays 0 when the text has no exponent. A '+' is stepped over below because std::from_chars
    // does not accept one.
    long long exponent = 0;
    if (i < s.size())
        std::from_chars(s.data() + i + 1 + (i + 1 < s.size() && s[i + 1] == '+'), s.data() + s.size(), exponent);
    return position + exponent > 0;
}

// Succeeds only when the whole trimmed text is one number, and writes `out` only then.
template <class T> bool ParseFloating(std::string_view text, T& out) {
    std::string_view body = TrimSpaces(text);
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // The sign was taken off above, and std::from_chars would accept a '-' of its own, so "+-1"
    // and "--1" are turned away here.
    if (body.empty() || body[0] == '+' || body[0] == '-') return false;
    T value{};
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ptr != body.data() + body.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // std::from_chars reports both overflow and underflow with the same error and leaves the
        // value unset, so the text decides: "1e400" becomes infinity and "1e-400" zero.
        value = IsLargeMagnitude(body) ? std::numeric_limits<T>::infinity() : T(0);
    } else if (ec != std::errc()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

// Unlike ParseFloating, a number outside the range of T is a failure. std::from_chars reads a '-'
// itself, while a '+' must be removed here and be followed directly by a digit.
template <class T> bool ParseInteger(std::string_view text, T& out) {
    std::string_view body = TrimSpaces(text);
    if (!body.empty() && body[0] == '+') {
        body.remove_prefix(1);
        if (body.empty() || !IsDigit(body[0])) return false;
    }
    T value{};
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (body.empty() || ec != std::errc() || ptr != body.data() + body.size()) return false;
    out = value;
    return true;
}

}  // namespace

// The format string has no effect on Bool and String; the numeric and time kinds interpret it
// themselves.
void AppendValue(std::string& out, const FormatArg& value, std::string_view formatString) {
    switch (value.kind()) {
        case FormatArg::Kind::Int: {
            const int64_t v = std::get<int64_t>(value.value);
            // Negating as unsigned is well defined even for the lowest int64_t, whose magnitude
            // 2^63 has no int64_t form.
            const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            AppendInteger(out, magnitude, v < 0, value.integerBytes, formatString);
            break;
        }
        case FormatArg::Kind::UInt:
            AppendInteger(out, std::get<uint64_t>(value.value), false, value.integerBytes, formatString);
            break;
        case FormatArg::Kind::Double: AppendFloating(out, std::get<double>(value.value), formatString); break;
        case FormatArg::Kind::Float: AppendFloating(out, std::get<float>(value.value), formatString); break;
        case FormatArg::Kind::Bool: out += std::get<bool>(value.value) ? "True" : "False"; break;
        case FormatArg::Kind::String: out += std::get<std::string>(value.value); break;
        case FormatArg::Kind::DateTime: std::get<DateTime>(value.value).FormatTo(out, formatString); break;
        case FormatArg::Kind::TimeSpan: std::get<TimeSpan>(value.value).FormatTo(out, formatString); break;
    }
}

std::string FormatValue(const FormatArg& value, std::string_view formatString) {
    std::string out;
    AppendValue(out, value, formatString);
    return out;
}

// Alternates between copying literal text and handling one brace. Output is appended as it goes,
// so text written before an error is still in `out` when FormatError leaves. Arguments may be used
// repeatedly, in any order or not at all.
void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    const size_t n = format.size();
    size_t pos = 0;
    while (pos < n) {
        const size_t literal = pos;
        while (pos < n && format[pos] != '{' && format[pos] != '}') ++pos;
        out.append(format, literal, pos - literal);
        if (pos >= n) break;
        if (format[pos] == '}') {
            if (pos + 1 < n && format[pos + 1] == '}') {
                out += '}';
                pos += 2;
                continue;
            }
            ThrowComposite(format, pos, "unmatched '}' (write \"}}\" for a brace)");
        }
        if (pos + 1 < n && format[pos + 1] == '{') {
            out += '{';
            pos += 2;
            continue;
        }

        // Remembers the opening brace so that errors found later in the item point at its start.
        const size_t item = pos++;
        if (pos >= n || !IsDigit(format[pos])) ThrowComposite(format, item, "expected an argument index after '{'");
        size_t index = 0;
        while (pos < n && IsDigit(format[pos])) {
            index = index * 10 + static_cast<size_t>(format[pos++] - '0');
            // Checked after each digit, so the index cannot overflow however many digits follow;
            // the width below is limited in the same way.
            if (index >= 1'000'000) ThrowComposite(format, item, "argument index too large");
        }
        while (pos < n && format[pos] == ' ') ++pos;
        size_t width = 0;
        bool leftAligned = false;
        if (pos < n && format[pos] == ',') {
            ++pos;
            while (pos < n && format[pos] == ' ') ++pos;
            if (pos < n && format[pos] == '-') {
                leftAligned = true;
                ++pos;
            }
            if (pos >= n || !IsDigit(format[pos])) ThrowComposite(format, item, "expected an alignment after ','");
            while (pos < n && IsDigit(format[pos])) {
                width = width * 10 + static_cast<size_t>(format[pos++] - '0');
                if (width >= 1'000'000) ThrowComposite(format, item, "alignment too large");
            }
            while (pos < n && format[pos] == ' ') ++pos;
        }
        std::string_view itemFormat;
        if (pos < n && format[pos] == ':') {
            const size_t begin = ++pos;
            // The first '}' ends the item, so an item format cannot contain a brace, not even a
            // doubled one.
            while (pos < n && format[pos] != '}') {
                if (format[pos] == '{') ThrowComposite(format, pos, "'{' inside a format item");
                ++pos;
            }
            itemFormat = format.substr(begin, pos - begin);
        }
        if (pos >= n) ThrowComposite(format, item, "format item not closed by '}'");
        if (format[pos] != '}') ThrowComposite(format, pos, "unexpected character in a format item");
        ++pos;
        if (index >= args.size()) {
            ThrowComposite(
                format, item,
                "argument " + std::to_string(index) + " is missing (" + std::to_string(args.size()) + " given)");
        }

        const size_t start = out.size();
        try {
            AppendValue(out, args[index], itemFormat);
        } catch (const FormatError& e) {
            // Numeric errors name only the item's own format, so the whole composite string is
            // added here.
            throw FormatError(std::string(e.what()) + " in \"" + std::string(format) + "\"");
        }
        // Width is a minimum measured in code points, and longer text is kept whole. 42 with
        // "{0,5}" gets three spaces in front, with "{0,-5}" three behind.
        const size_t written = CodePoints(std::string_view(out).substr(start));
        if (written < width) {
            if (leftAligned) out.append(width - written, ' ');
            else out.insert(start, width - written, ' ');
        }
    }
}

std::string FormatImpl(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    // Eight characters per argument is only a starting guess; the string still grows when needed.
    out.reserve(format.size() + 8 * args.size());
    AppendFormat(out, format, args);
    return out;
}

bool ParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool ParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }
bool ParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }
bool ParseInt(std::string_view text, int64_t& out) { return ParseInteger(text, out); }

}  // namespace engine
