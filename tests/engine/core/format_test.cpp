// Composite formatting, numeric and date-time formats, number parsing, DateTime and TimeSpan.
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Pairs a format and a value with the text they must give. The argument is held as a FormatArg, so
// one table can mix integers of different widths, floats, dates and time spans, and ExpectCases
// runs them all through Format. The tables pin down the text character by character; other tests
// cover parsing, calendar arithmetic and the round trip from value to text and back.
struct Case {
    std::string format;
    FormatArg arg;
    std::string expected;
};

// A FormatError becomes the text "threw: " plus its message, so a row can expect a failure like
// any other result. A mismatch does not stop the loop, so one run reports every wrong row.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string got;
        try {
            got = Format(c.format, c.arg);
        } catch (const FormatError& e) {
            got = std::string("threw: ") + e.what();
        }
        EXPECT_EQ(got, c.expected) << "format " << c.format;
    }
}

TEST(FormatComposite, EscapesAlignmentAndArgumentOrder) {
    EXPECT_EQ(Format("plain text"), "plain text");
    // Each doubled brace gives one literal brace, so "{{0}}" prints {0} and takes no argument.
    EXPECT_EQ(Format("{{0}} and }} and {{"), "{0} and } and {");
    EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    EXPECT_EQ(Format("{0} of {1}", 3, 10), "3 of 10");
    EXPECT_EQ(Format("[{0,5}]", 7), "[    7]");
    EXPECT_EQ(Format("[{0,-5}]", 7), "[7    ]");
    // Spaces are allowed after the index and around the comma. The value rounds to "2.3", which is
    // three characters, so three spaces fill the width of 6.
    EXPECT_EQ(Format("[{0 , 6:0.0}]", 2.25), "[   2.3]");
    // The width is a minimum: longer text is kept whole, never cut.
    EXPECT_EQ(Format("[{0,2}]", "longer"), "[longer]");
    // Alignment counts characters, not bytes.
    EXPECT_EQ(Format("[{0,6:C0}]", 5),
              "[    \xC2\xA4"
              "5]");
    // An empty format after the colon means the default text, the same as no colon at all.
    EXPECT_EQ(Format("{0:}", 5), "5");
    EXPECT_EQ(Format("{0} {1} {2} {3} {4}", true, false, std::string("s"), std::string_view("v"), 'c'),
              "True False s v c");
    EXPECT_EQ(Format("{0:D2}", "text ignores formats"), "text ignores formats");
    const char* none = nullptr;
    // A null C string prints as empty text and does not throw.
    EXPECT_EQ(Format("[{0}]", none), "[]");
}

TEST(FormatComposite, MalformedStringsThrowNamingTheFormat) {
    // Only one argument is passed, so "{1}" is bad for its index while the others are bad in their
    // syntax, such as a lone brace, a missing width or a nested placeholder.
    const std::vector<std::string> bad = {"{0",   "{1}",   "}",       "a } b", "{a}", "{ 0}", "{0:D2",
                                          "{0,}", "{0,x}", "{0:{1}}", "{0 x}", "{",   "{-1}"};
    for (const std::string& format : bad) {
        try {
            Format(format, 1);
            // Reached only if Format did not throw, so a string that is wrongly accepted is
            // reported by name.
            ADD_FAILURE() << "no error for " << format;
        } catch (const FormatError& e) {
            // The message must quote the whole format string, so a reader of the log can tell
            // which text was wrong.
            EXPECT_NE(std::string(e.what()).find("\"" + format + "\""), std::string::npos) << e.what();
        }
    }
    try {
        Format("{2}", 1, 2);
        ADD_FAILURE();
    } catch (const FormatError& e) {
        // Two arguments have the indexes 0 and 1, so index 2 is the first one missing.
        EXPECT_NE(std::string(e.what()).find("argument 2 is missing (2 given)"), std::string::npos) << e.what();
    }
    // A format that does not apply to its value.
    EXPECT_THROW(Format("{0:D2}", 1.5), FormatError);
    EXPECT_THROW(Format("{0:X}", 1.5f), FormatError);
    // An unknown letter throws and is not printed as literal text; a precision of 100, as in the
    // next line, is refused too.
    EXPECT_THROW(Format("{0:Q}", 1), FormatError);
    EXPECT_THROW(Format("{0:F100}", 1.0), FormatError);
    EXPECT_THROW(ToString(1.5f, "D"), FormatError);
}

TEST(FormatNumbers, IntegerStandardFormats) {
    // D counts digits without the sign, so -7 with D2 gives "-07". X shows the two's complement at
    // the width of the argument's own type: -1 is "FF" as int8_t and eight F's as int, so the type
    // must not be widened on the way. For integers a tie rounds away from zero: 125 with E1 is
    // 1.25, shown as "1.3E+002". G turns to an exponent when the precision is too small for the
    // whole number, as for 12345 with G3 but not with G10.
    ExpectCases({
        {"{0:D2}", 7, "07"},
        {"{0:D2}", 123, "123"},
        {"{0:D2}", -7, "-07"},
        {"{0:d}", 0, "0"},
        {"{0:D5}", int64_t{-123}, "-00123"},
        {"{0}", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
        {"{0}", std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:X}", int64_t{-1}, "FFFFFFFFFFFFFFFF"},
        {"{0:X}", int8_t{-1}, "FF"},
        {"{0:X}", int16_t{-2}, "FFFE"},
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:N}", -1234, "-1,234.00"},
        {"{0:F1}", 42, "42.0"},
        {"{0:E2}", 125, "1.25E+002"},
        {"{0:E1}", 125, "1.3E+002"},
        {"{0:G}", 12345, "12345"},
        {"{0:G3}", 12345, "1.23E+04"},
        {"{0:G10}", 12345, "12345"},
        {"{0:P0}", 1, "100 %"},
        {"{0:C}", 1234,
         "\xC2\xA4"
         "1,234.00"},
        {"{0:C0}", -5,
         "(\xC2\xA4"
         "5)"},
        {"{0}", uint8_t{200}, "200"},
    });
}

TEST(FormatNumbers, FloatingStandardFormats) {
    // F10 shows what a float really holds: 0.1f prints 0.1000000015. P multiplies by 100 first, so
    // 0.125 becomes "12.5 %". G3 uses an exponent for 1234.5678 because the number has four digits
    // before the point. A negative amount in C is put in parentheses and has no minus sign. NaN
    // and the infinities print as words whatever the format asks for.
    ExpectCases({
        {"{0:F}", 3.14159, "3.14"},
        {"{0:F0}", 2.6, "3"},
        {"{0:F3}", -0.5, "-0.500"},
        {"{0:F2}", -0.001, "0.00"},  // no "-" when every digit shown is zero
        // Standard formats round the exact binary value: 1.005 is stored just below 1.005,
        // and an exact tie goes to the even digit.
        {"{0:F2}", 1.005, "1.00"},
        {"{0:F0}", 2.5, "2"},
        {"{0:F0}", 3.5, "4"},
        {"{0:F1}", 0.1f, "0.1"},
        {"{0:F10}", 0.1f, "0.1000000015"},
        {"{0:N}", 1234567.891, "1,234,567.89"},
        {"{0:N0}", -1234.5678, "-1,235"},
        {"{0:N1}", 0.06, "0.1"},
        {"{0:E}", 1234.5678, "1.234568E+003"},
        {"{0:e2}", 1234.5678, "1.23e+003"},
        {"{0:E}", 0.0, "0.000000E+000"},
        {"{0:E3}", 1e-10, "1.000E-010"},
        {"{0:E0}", -12345.0, "-1E+004"},
        {"{0:G3}", 1234.5678, "1.23E+03"},
        {"{0:g3}", 1234.5678, "1.23e+03"},
        {"{0:G2}", 0.0001234, "0.00012"},
        {"{0:G5}", 1.5, "1.5"},
        {"{0:P1}", 0.125, "12.5 %"},
        {"{0:P}", 0.125, "12.50 %"},
        {"{0:P0}", -0.5, "-50 %"},
        {"{0:P2}", 0.001f, "0.10 %"},
        {"{0:C}", 1234.567,
         "\xC2\xA4"
         "1,234.57"},
        {"{0:C}", -1234.567,
         "(\xC2\xA4"
         "1,234.57)"},
        {"{0:R}", 0.1, "0.1"},
        {"{0:F2}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {"{0:00.00}", -std::numeric_limits<float>::infinity(), "-Infinity"},
    });
}

TEST(FormatNumbers, CustomPatterns) {
    // A comma after the last digit place divides by 1000: "#,##0," turns 1234567 into 1234.567,
    // shown as "1,235", and two commas divide by a million. The per mille sign multiplies by 1000,
    // so 0.0125 becomes 12.5 and then 13. Sections are for positive, negative and zero values,
    // chosen after rounding: -0.4 rounds to 0 and so does not use "(0)". With "E+" the exponent
    // always shows its sign; with "E-" or a bare "e" only a minus is shown.
    ExpectCases({
        {"{0:00.00}", 2.466, "02.47"},
        {"{0:00.00}", 0, "00.00"},
        {"{0:00.00}", 2.466f, "02.47"},
        {"{0:00}", 5, "05"},
        {"{0:00}", 5.5, "06"},
        {"{0:00}", 123, "123"},
        // Custom patterns round the 15-digit (7 for float) text half away from zero.
        {"{0:0}", 2.5, "3"},
        {"{0:0}", -2.5, "-3"},
        {"{0:0.00}", 1.005, "1.01"},
        {"{0:0.00}", 0.125f, "0.13"},
        {"{0:000}", 7, "007"},
        {"{0:0.##}", 1.5, "1.5"},
        {"{0:0.##}", 2, "2"},
        {"{0:0.##}", 1.234, "1.23"},
        {"{0:0.##}", 1.999, "2"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:.00}", 0.5, ".50"},
        {"{0:#}", 0, ""},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:#,##0}", 12, "12"},
        {"{0:#,##0.00}", -1234567.891, "-1,234,567.89"},
        {"{0:0,0}", 1234, "1,234"},
        {"{0:0,000}", 5, "0,005"},
        {"{0:#,##0,}", 1234567, "1,235"},
        {"{0:#,##0,,}", 1234567890, "1,235"},
        {"{0:0.0%}", 0.256, "25.6%"},
        {"{0:0\xE2\x80\xB0}", 0.0125, "13\xE2\x80\xB0"},
        {"{0:0.00E+00}", 12345, "1.23E+04"},
        {"{0:0.0e0}", 0.000123, "1.2e-4"},
        {"{0:0.###E-000}", 0.0012345, "1.235E-003"},
        {"{0:0E0}", 0, "0E0"},
        {"{0:#;(#);zero}", -5, "(5)"},
        {"{0:#;(#);zero}", 0, "zero"},
        {"{0:#;(#);zero}", 5, "5"},
        {"{0:0.0;;nothing}", -1.25, "-1.3"},  // an empty negative section uses the first
        {"{0:0;(0)}", -0.4, "0"},  // rounds to zero: the zero (first) section, no sign
        {"{0:0.00}", -0.001, "0.00"},
        {"{0:0.00}", -0.0, "0.00"},
        {"{0:0.00}", -1.5, "-1.50"},
        {"{0:$#,##0}", -5, "-$5"},
        {"{0:\\#0}", 5, "#5"},
        {"{0:'#'0' pts'}", 5, "#5 pts"},
        {"{0:\"E\"0}", 5, "E5"},
        {"{0:x0.0x}", 1.25, "x1.3x"},
        {"{0:0.0000000000}", 0.1f, "0.1000000000"},
        {"{0:0.0000000000000000}", 0.1, "0.1000000000000000"},
        {"{0:0}", 1e20, "100000000000000000000"},
    });
    // ToString takes the bare format, without braces or an index.
    EXPECT_EQ(ToString(2.5f, "0.00"), "2.50");
    EXPECT_EQ(ToString(7, "D2"), "07");
}

TEST(FormatNumbers, DefaultTextIsTheShortestThatReadsBack) {
    // Doubles change to an exponent at 1E+15 and floats already at 1E+09; on the small side 0.0001
    // stays fixed and 0.00001 does not. The sum 0.1 + 0.2 needs all 17 digits, because fewer would
    // read back as a different double. Negative zero keeps its sign here, while the pattern "0.00"
    // drops it.
    ExpectCases({
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.5f, "1.5"},
        {"{0}", 100.0f, "100"},
        {"{0}", 1e10f, "1E+10"},
        {"{0}", 1e9f, "1E+09"},
        {"{0}", 0.00001f, "1E-05"},
        {"{0}", 0.0001f, "0.0001"},
        // The float nearest 123456789 is 123456792; "1.2345679E+08" is its shortest text and
        // the exponent 8 is below 9, so it prints fixed.
        {"{0}", 123456789.0f, "123456790"},
        {"{0}", 16777216.0f, "16777216"},
        {"{0}", 1.2345678e9f, "1.2345678E+09"},
        {"{0}", 3.4028235e38f, "3.4028235E+38"},
        {"{0}", 1e-45f, "1E-45"},
        {"{0}", -2.5f, "-2.5"},
        {"{0}", 0.1, "0.1"},
        {"{0}", 0.1 + 0.2, "0.30000000000000004"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 1e14, "100000000000000"},
        {"{0}", 1e-5, "1E-05"},
        {"{0}", 1.7976931348623157e308, "1.7976931348623157E+308"},
        {"{0}", -0.0, "-0"},
        {"{0}", -0.0f, "-0"},
        {"{0}", 0.0, "0"},
        {"{0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {"{0}", std::numeric_limits<float>::infinity(), "Infinity"},
        {"{0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
    });
    EXPECT_EQ(ToString(0.1f), "0.1");
    EXPECT_EQ(ToString(0.1), "0.1");
    EXPECT_EQ(ToString(int64_t{-42}), "-42");

    // Every text reads back to the same bits, across the whole float range.
    int checked = 0;
    // 0x7F800000 is the bit pattern of float infinity, so the loop stays among finite values,
    // starting with zero and the subnormals. The step gives about 132,600 patterns, each tried
    // with both signs.
    for (uint64_t bits = 0; bits < 0x7F800000u; bits += 0x3F01) {
        for (const uint32_t sign : {0u, 0x80000000u}) {
            const float f = std::bit_cast<float>(static_cast<uint32_t>(bits) | sign);
            float back = 0;
            const std::string text = ToString(f);
            ASSERT_TRUE(ParseFloat(text, back)) << text;
            // Compares bits because -0.0 equals 0.0 as a value; a lost sign would go unnoticed.
            ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
            ++checked;
        }
    }
    // The same walk for doubles: from 1, the smallest subnormal, up to the pattern of infinity, in
    // about 133,000 steps and with positive values only.
    for (uint64_t bits = 1; bits < 0x7FF0000000000000ull; bits += 0x3F0A1C2D3E4Full) {
        const double d = std::bit_cast<double>(bits);
        double back = 0;
        const std::string text = ToString(d);
        ASSERT_TRUE(ParseDouble(text, back)) << text;
        ASSERT_EQ(std::bit_cast<uint64_t>(back), bits) << text;
    }
    // Guards the float loop itself: a wrong bound or step that skipped most patterns would
    // otherwise pass unseen.
    EXPECT_GT(checked, 60000);
}

// A locale whose decimal point is "," must not leak into any text.
class OtherLocale : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        // Copied at once, since a later setlocale call may overwrite the text behind the returned
        // pointer.
        previousC_ = previous ? previous : "C";
        // The same locale has different names on different systems, so the first one that is
        // installed is used.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name)) {
                try {
                    // Returns the C++ locale that was global before, kept for TearDown. The
                    // constructor throws if the C++ library does not know the name; then only the
                    // C locale is changed, which is enough for the test to run.
                    previousGlobal_ = std::locale::global(std::locale(name));
                } catch (const std::runtime_error&) {}
                active_ = name;
                break;
            }
        }
    }
    void TearDown() override {
        std::setlocale(LC_ALL, previousC_.c_str());
        // Empty when the C++ locale was never replaced, and then there is nothing to put back.
        if (previousGlobal_) std::locale::global(*previousGlobal_);
    }
    std::string active_;
    std::string previousC_;
    std::optional<std::locale> previousGlobal_;
};

TEST_F(OtherLocale, DecimalPointStaysADot) {
    // No candidate could be set, so the checks below would pass without proving anything.
    if (active_.empty()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',') << "the locale did not take effect";
    EXPECT_EQ(Format("{0}", 1.5), "1.5");
    EXPECT_EQ(Format("{0}", 0.25f), "0.25");
    EXPECT_EQ(Format("{0:F2}", 1234.5), "1234.50");
    EXPECT_EQ(Format("{0:N2}", 1234.5), "1,234.50");
    EXPECT_EQ(Format("{0:00.00}", 2.466), "02.47");
    EXPECT_EQ(Format("{0:E1}", 1234.5), "1.2E+003");
    EXPECT_EQ(Format("{0:dd/MM/yyyy HH:mm:ss.fff}", DateTime(2026, 12, 23, 17, 5, 9, 450)), "23/12/2026 17:05:09.450");
    float f = 0;
    EXPECT_TRUE(ParseFloat("1.5", f));
    EXPECT_EQ(f, 1.5f);
    // The comma must be refused even while the C library itself would take it as the decimal
    // point.
    EXPECT_FALSE(ParseFloat("1,5", f));
}

TEST(ParseNumbers, InvariantWholeText) {
    struct FloatCase {
        const char* text;
        bool ok;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The whole text must be a number, with spaces allowed only at its ends. Values out of range
    // are not failures: "1e400" gives infinity and "1e-400" gives 0. Hexadecimal and an exponent
    // without digits are refused.
    const std::vector<FloatCase> cases = {
        {"1.5", true, 1.5},      {"  -2.25  ", true, -2.25},
        {"+3", true, 3},         {"1e3", true, 1000},
        {"1E-05", true, 1e-5},   {".5", true, 0.5},
        {"Infinity", true, inf}, {"-Infinity", true, -inf},
        {"inf", true, inf},      {"1e400", true, inf},
        {"-1e400", true, -inf},  {"1e-400", true, 0},
        {"1,5", false, 0},       {"", false, 0},
        {"   ", false, 0},       {"abc", false, 0},
        {"1.5x", false, 0},      {"+-1", false, 0},
        {"--1", false, 0},       {"1 5", false, 0},
        {"0x10", false, 0},      {"1e", false, 0},
    };
    for (const FloatCase& c : cases) {
        // No row expects -7, so finding it afterwards shows that a failed parse left the output
        // alone.
        double d = -7;
        EXPECT_EQ(ParseDouble(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(d, c.value) << c.text;
        } else {
            EXPECT_EQ(d, -7) << "changed on failure: " << c.text;
        }
        float f = -7;
        EXPECT_EQ(ParseFloat(c.text, f), c.ok) << c.text;
        if (c.ok) {
            // Narrowing the expected double gives the value a float parse must reach, with
            // infinity staying infinity.
            EXPECT_EQ(f, static_cast<float>(c.value)) << c.text;
        }
    }
    float f = 0;
    EXPECT_TRUE(ParseFloat("1e39", f));  // beyond float, within double
    EXPECT_EQ(f, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(ParseFloat("NaN", f));
    // NaN is not equal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(f));

    int i = -7;
    EXPECT_TRUE(ParseInt(" 42 ", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(ParseInt("+7", i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(ParseInt("-2147483648", i));
    EXPECT_EQ(i, std::numeric_limits<int>::min());
    // 2147483648 is one more than the largest int. The others are not plain decimal digits after
    // an optional sign; even "4.0" and "1e3" fail, although their values are whole.
    for (const char* bad : {"2147483648", "4.0", "", "+", "+-3", "1e3", "12a", "0x1F"}) {
        i = -7;
        EXPECT_FALSE(ParseInt(bad, i)) << bad;
        EXPECT_EQ(i, -7);
    }
    int64_t big = 0;
    // The type of the output picks the range, so this reads a number that the int form would
    // refuse.
    EXPECT_TRUE(ParseInt("9223372036854775807", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
}

// Day 23 cannot be taken for a month, hour 17 tells 24-hour from 12-hour text, and the last zero
// of 450 milliseconds shows which patterns drop trailing zeros.
const DateTime SAMPLE(2026, 12, 23, 17, 5, 9, 450);

TEST(DateTimeFormat, CustomAndStandardPatterns) {
    // The opposite of SAMPLE: one-digit fields, no fraction, and hour 0, which a 12-hour pattern
    // must show as 12.
    const DateTime morning(2026, 3, 1, 0, 7, 3);
    // A single letter is a standard format and '%' makes it a custom pattern: "d" gives the whole
    // date, "%d" only the day. FFF drops trailing zeros, and when no digit is left the point
    // before it goes too, so ".45" remains for SAMPLE and plain "03" for morning. An unspecified
    // kind prints nothing for K, while UTC prints an offset of zero.
    ExpectCases({
        {"{0:dd/MM/yyyy HH:mm}", SAMPLE, "23/12/2026 17:05"},
        {"{0:d/M/yy H:m:s}", morning, "1/3/26 0:7:3"},
        {"{0:%d}", morning, "1"},
        {"{0:hh:mm tt}", SAMPLE, "05:05 PM"},
        {"{0:h t}", morning, "12 A"},
        {"{0:ddd, dddd, MMM, MMMM}", SAMPLE, "Wed, Wednesday, Dec, December"},
        {"{0:f ff fff ffff fffffff}", SAMPLE, "4 45 450 4500 4500000"},
        {"{0:ss.FFF}", SAMPLE, "09.45"},
        {"{0:ss.FFF}", morning, "03"},
        {"{0:y yy yyy yyyy yyyyy}", DateTime(2009, 1, 1), "9 09 2009 2009 02009"},
        {"{0:'Day' d \\a\\t HH}", SAMPLE, "Day 23 at 17"},
        {"{0:yyyy-MM-ddTHH:mm:ss}", SAMPLE, "2026-12-23T17:05:09"},
        {"{0:g}", SAMPLE, "12/23/2026 17:05"},
        {"{0:G}", SAMPLE, "12/23/2026 17:05:09"},
        {"{0}", SAMPLE, "12/23/2026 17:05:09"},
        {"{0:d}", SAMPLE, "12/23/2026"},
        {"{0:D}", SAMPLE, "Wednesday, 23 December 2026"},
        {"{0:t}", SAMPLE, "17:05"},
        {"{0:T}", SAMPLE, "17:05:09"},
        {"{0:s}", SAMPLE, "2026-12-23T17:05:09"},
        {"{0:u}", SAMPLE, "2026-12-23 17:05:09Z"},
        {"{0:o}", SAMPLE, "2026-12-23T17:05:09.4500000"},
        {"{0:o}", DateTime(2026, 12, 23, 17, 5, 9, DateTimeKind::Utc), "2026-12-23T17:05:09.0000000Z"},
        {"{0:%K}", SAMPLE, ""},
        {"{0:M}", SAMPLE, "December 23"},
        {"{0:Y}", SAMPLE, "2026 December"},
        {"{0:R}", SAMPLE, "Wed, 23 Dec 2026 17:05:09 GMT"},
        {"{0:zz}", DateTime(2026, 1, 1, DateTimeKind::Utc), "+00"},
        {"{0:x}", SAMPLE,
         "threw: bad date-time format \"x\": unknown standard format (use '%' for a one-letter "
         "pattern) in \"{0:x}\""},
    });
    // Fractions stop at seven digits, since a tick is a ten-millionth of a second. The next two
    // patterns end inside a quote and right after an escape.
    EXPECT_THROW(SAMPLE.ToString("ffffffff"), FormatError);
    EXPECT_THROW(SAMPLE.ToString("'open"), FormatError);
    EXPECT_THROW(SAMPLE.ToString("HH\\"), FormatError);
}

TEST(DateTime, CalendarArithmeticAndValidation) {
    // Tick 0 is the start of 1 January of year 1, which is also the default value.
    EXPECT_EQ(DateTime().Ticks(), 0);
    EXPECT_EQ(DateTime().DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(SAMPLE.DayOfWeek(), DayOfWeek::Wednesday);
    EXPECT_EQ(DateTime(2000, 2, 29).DayOfWeek(), DayOfWeek::Tuesday);
    // 719162 days lie before 1970, and each has 864,000,000,000 ticks.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000);
    // MAX_TICKS is the last tick of year 9999. A millisecond has 10,000 ticks, so its start lies
    // 9999 ticks before that.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MAX_TICKS - 9999);
    EXPECT_EQ(SAMPLE.DayOfYear(), 357);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);

    // Built from ticks alone, so every field below has to be worked out again and cannot be left
    // over from the constructor.
    const DateTime back(SAMPLE.Ticks(), SAMPLE.Kind());
    EXPECT_EQ(back.Year(), 2026);
    EXPECT_EQ(back.Month(), 12);
    EXPECT_EQ(back.Day(), 23);
    EXPECT_EQ(back.Hour(), 17);
    EXPECT_EQ(back.Minute(), 5);
    EXPECT_EQ(back.Second(), 9);
    EXPECT_EQ(back.Millisecond(), 450);

    // 2024 is a leap year because it divides by 4, and 2000 because it divides by 400. 1900
    // divides by 100 but not by 400, so its 29 February is among the bad dates below.
    EXPECT_NO_THROW(DateTime(2024, 2, 29));
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    // Lambdas without captures convert to plain function pointers, so each bad constructor call is
    // stored here and runs only inside EXPECT_THROW.
    for (auto make : std::vector<void (*)()>{
             [] { DateTime(2026, 2, 29); }, [] { DateTime(1900, 2, 29); }, [] { DateTime(2026, 13, 1); },
             [] { DateTime(2026, 4, 31); }, [] { DateTime(0, 1, 1); }, [] { DateTime(10000, 1, 1); },
             [] { DateTime(2026, 1, 1, 24, 0, 0); }, [] { DateTime(2026, 1, 1, 0, 60, 0); },
             [] { DateTime(2026, 1, 1, 0, 0, 0, 1000); }, [] { DateTime(int64_t{-1}); }}) {
        EXPECT_THROW(make(), std::out_of_range);
    }
    try {
        DateTime(2026, 2, 29);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("day 29 is outside 1..28 for 2026-2"), std::string::npos) << e.what();
    }

    // 30 seconds plus 45.5 is 75.5, which carries through minute, hour, day and month into the new
    // year.
    EXPECT_EQ(DateTime(2026, 12, 31, 23, 59, 30).AddSeconds(45.5).ToString("yyyy-MM-dd HH:mm:ss.fff"),
              "2027-01-01 00:00:15.500");
    EXPECT_EQ(SAMPLE.AddSeconds(-0.45) - SAMPLE, TimeSpan::FromSeconds(-0.45));
    // A day that the target month lacks becomes that month's last day and does not spill into the
    // next: 31 January plus one month is 28 February.
    EXPECT_EQ(DateTime(2026, 1, 31).AddMonths(1), DateTime(2026, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    // Fifteen months back crosses two year ends: three reach December 2025, and twelve more reach
    // December 2024.
    EXPECT_EQ(DateTime(2026, 3, 15).AddMonths(-15), DateTime(2024, 12, 15));
    EXPECT_EQ(SAMPLE.Date(), DateTime(2026, 12, 23));
    EXPECT_EQ(SAMPLE.TimeOfDay(), TimeSpan(0, 17, 5, 9, 450));
    EXPECT_EQ(DateTime(2026, 3, 1) - DateTime(2026, 2, 1), TimeSpan::FromDays(28));
    EXPECT_LT(DateTime(2026, 1, 1), DateTime(2026, 1, 2));
    EXPECT_EQ(DateTime(2026, 1, 1, DateTimeKind::Utc), DateTime(2026, 1, 1, DateTimeKind::Local));  // ticks only
    EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), std::out_of_range);
    EXPECT_THROW(DateTime().AddSeconds(-1), std::out_of_range);
    // NaN has no position on the time line, so it is an invalid argument and not one that is out
    // of range.
    EXPECT_THROW(DateTime().AddSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(DateTime().AddMonths(-1), std::out_of_range);

    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    const TimeSpan apart = DateTime::Now().ToUniversalTime() - DateTime::UtcNow();
    // The clock is read twice, so the values may differ a little. Duration drops the sign, and a
    // minute is far below any real zone offset.
    EXPECT_LT(apart.Duration(), TimeSpan::FromMinutes(1));
}

TEST(DateTimeParse, WhatFormatWritesReadsBack) {
    // The 1234 extra ticks are less than a millisecond, so only a pattern that writes all seven
    // digits brings them back.
    const DateTime utc = DateTime::SpecifyKind(SAMPLE.AddTicks(1234), DateTimeKind::Utc);
    const DateTime local = DateTime::SpecifyKind(SAMPLE.AddTicks(1234), DateTimeKind::Local);
    struct RoundTrip {
        const char* pattern;
        DateTime value;
        DateTimeKind kind;
        int64_t ticks;
    };
    // What is left when a pattern writes no fraction: the 450 milliseconds are lost in the text,
    // not in the parsing.
    const int64_t wholeSeconds = SAMPLE.Ticks() - 450 * TimeSpan::TICKS_PER_MILLISECOND;
    // The kind comes back only if the text carries it: "o" writes an offset or Z when the kind is
    // known, and "u" always writes Z, so even an unspecified value returns as UTC. The other
    // patterns give Unspecified.
    for (const RoundTrip& r : std::vector<RoundTrip>{
             {"yyyy-MM-ddTHH:mm:ss", SAMPLE, DateTimeKind::Unspecified, wholeSeconds},
             {"s", SAMPLE, DateTimeKind::Unspecified, wholeSeconds},
             {"o", SAMPLE, DateTimeKind::Unspecified, SAMPLE.Ticks()},
             {"O", utc, DateTimeKind::Utc, utc.Ticks()},
             {"o", local, DateTimeKind::Local, local.Ticks()},
             {"u", SAMPLE, DateTimeKind::Utc, wholeSeconds},
             {"G", SAMPLE, DateTimeKind::Unspecified, wholeSeconds},
             {"dd/MM/yyyy HH:mm:ss.fff", SAMPLE, DateTimeKind::Unspecified, SAMPLE.Ticks()},
             {"dddd, d MMMM yyyy h:mm:ss tt", SAMPLE, DateTimeKind::Unspecified, wholeSeconds},
             {"yyyyMMddHHmmss.FFFFFFF", SAMPLE, DateTimeKind::Unspecified, SAMPLE.Ticks()},
         }) {
        const std::string text = r.value.ToString(r.pattern);
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParseExact(text, r.pattern, parsed)) << r.pattern << ": " << text;
        EXPECT_EQ(parsed.Ticks(), r.ticks) << r.pattern << ": " << text;
        EXPECT_EQ(parsed.Kind(), r.kind) << r.pattern;
    }

    DateTime parsed;
    EXPECT_TRUE(DateTime::TryParseExact("2026-12-23T17:05:09", "s", parsed));
    for (const auto& [text, pattern] :
         std::vector<std::pair<const char*, const char*>>{{"2026-12-23 17:05:09", "s"},  // wrong separator
                                                          {"2026-12-3T17:05:09", "s"},  // "dd" needs two digits
                                                          {"2026-02-30T00:00:00", "s"},  // no such day
                                                          {"2026-12-23T24:00:00", "s"},  // no such hour
                                                          {"2026-12-23T17:05:09x", "s"},  // trailing text
                                                          {"Monday, 23 December 2026", "D"},  // it was a Wednesday
                                                          {"13 PM", "h tt"},
                                                          {"2026-12-23", "q"}}) {
        // Reading is as strict as writing: the separators, digit counts, calendar and weekday must
        // all fit, and no text may be left over.
        EXPECT_FALSE(DateTime::TryParseExact(text, pattern, parsed)) << text << " as " << pattern;
    }
}

TEST(DateTimeParse, Iso8601Forms) {
    struct IsoCase {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    const DateTime utc17 = DateTime(2026, 12, 23, 17, 5, 9, DateTimeKind::Utc);
    // Text with an offset is converted to local time, and the expected value is made with
    // ToLocalTime so that the test holds in any time zone. Both offsets name the same moment:
    // 18:05:09 minus one hour and 12:35:09 plus four and a half hours are 17:05:09 UTC. Fraction
    // digits after the seventh are dropped.
    for (const IsoCase& c : std::vector<IsoCase>{
             {"2026-12-23", DateTime(2026, 12, 23), DateTimeKind::Unspecified},
             {"2026-12-23T17:05", DateTime(2026, 12, 23, 17, 5, 0), DateTimeKind::Unspecified},
             {" 2026-12-23 17:05:09 ", DateTime(2026, 12, 23, 17, 5, 9), DateTimeKind::Unspecified},
             {"2026-12-23T17:05:09.45", SAMPLE, DateTimeKind::Unspecified},
             {"2026-12-23T17:05:09.4500000123", SAMPLE, DateTimeKind::Unspecified},
             {"2026-12-23T17:05:09Z", utc17, DateTimeKind::Utc},
             {"2026-12-23T18:05:09+01:00", utc17.ToLocalTime(), DateTimeKind::Local},
             {"2026-12-23T12:35:09-0430", utc17.ToLocalTime(), DateTimeKind::Local},
             {"12/23/2026 17:05:09", DateTime(2026, 12, 23, 17, 5, 9), DateTimeKind::Unspecified},
             {"12/23/2026", DateTime(2026, 12, 23), DateTimeKind::Unspecified},
         }) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.Ticks(), c.expected.Ticks()) << c.text;
        EXPECT_EQ(parsed.Kind(), c.kind) << c.text;
    }
    // Shared by all the bad texts, so the check after the loop shows that none of the failed
    // parses wrote to it.
    DateTime untouched(2001, 1, 1);
    for (const char* bad : {"", "2026", "2026-13-01", "2026-12-23T", "2026-12-23T17", "2026-12-23T17:05:09+25:00",
                            "23.12.2026", "tomorrow", "2026-12-23Z1"}) {
        EXPECT_FALSE(DateTime::TryParse(bad, untouched)) << bad;
    }
    EXPECT_EQ(untouched, DateTime(2001, 1, 1));
}

// Local time follows the TZ variable; a POSIX rule needs no time-zone database.
class CentralEuropeanTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Kept apart from the text, because a variable that is set but empty is not the same as
        // one that is unset.
        hadTz_ = tz != nullptr;
        // Copied before setenv, which may invalidate the pointer from getenv.
        if (tz) previousTz_ = tz;
        // POSIX offsets count westwards, so "CET-1" is one hour ahead of UTC. Summer time, two
        // hours ahead, runs from the last Sunday in March to the last Sunday in October.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library read TZ again; TearDown needs the same call after it restores the
        // variable.
        tzset();
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", previousTz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    bool hadTz_ = false;
    std::string previousTz_;
};

TEST_F(CentralEuropeanTime, OffsetsAndConversions) {
    const DateTime winter(2026, 12, 23, 17, 5, 9, DateTimeKind::Local);
    const DateTime summer(2026, 7, 1, 12, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(winter.ToString("o"), "2026-12-23T17:05:09.0000000+01:00");
    // July falls in summer time, so the offset is two hours; the four patterns differ only in how
    // much of it they write.
    EXPECT_EQ(summer.ToString("zzz|zz|z|K"), "+02:00|+02|+2|+02:00");
    EXPECT_EQ(winter.ToUniversalTime(), DateTime(2026, 12, 23, 16, 5, 9));
    EXPECT_EQ(winter.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2026, 7, 1, 10, 0, 0, DateTimeKind::Utc).ToLocalTime(), summer);
    EXPECT_EQ(winter.UtcOffset(), TimeSpan(1, 0, 0));

    DateTime parsed;
    ASSERT_TRUE(DateTime::TryParseExact(summer.ToString("o"), "o", parsed));
    EXPECT_EQ(parsed, summer);
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
    ASSERT_TRUE(DateTime::TryParse("2026-07-01T10:00:00Z", parsed));
    EXPECT_EQ(parsed.ToLocalTime(), summer);
    // 13:00 at three hours ahead is 10:00 UTC, which is 12:00 in this zone in July.
    ASSERT_TRUE(DateTime::TryParse("2026-07-01T13:00:00+03:00", parsed));
    EXPECT_EQ(parsed, summer);
}

TEST(TimeSpan, ComponentsAndFormats) {
    // Five numbers are days, hours, minutes, seconds and milliseconds; four leave out the
    // milliseconds, and three are hours, minutes and seconds.
    const TimeSpan span(1, 2, 3, 4, 500);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 500);
    // 86400 + 7200 + 180 + 4.5 seconds.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93784.5);
    EXPECT_EQ(TimeSpan(0, 90, 0), TimeSpan(1, 30, 0));
    const TimeSpan negative = TimeSpan::FromMinutes(-90);
    // The parts are cut towards zero and each carries the sign, so -90 minutes is -1 hour and -30
    // minutes, not -2 hours and +30.
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Minutes(), -30);
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(1e-7 * 2.6).Ticks(), 3);  // nearest tick
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::out_of_range);

    // The standard formats write a minus sign, but a custom pattern does not: -75 seconds prints
    // as "01:15". The default text shows days and a fraction only when they are not zero, while
    // "G" always writes both.
    ExpectCases({
        {"{0}", TimeSpan(1, 2, 3), "01:02:03"},
        {"{0:c}", span, "1.02:03:04.5000000"},
        {"{0}", TimeSpan::FromSeconds(-1.5), "-00:00:01.5000000"},
        {"{0:g}", span, "1:2:03:04.5"},
        {"{0:G}", TimeSpan(0, 5, 6), "0:00:05:06.0000000"},
        {"{0:mm\\:ss\\.fff}", TimeSpan(0, 0, 2, 3, 450), "02:03.450"},
        {"{0:hh\\:mm}", span, "02:03"},
        {"{0:%m}", TimeSpan(0, 0, 7, 0), "7"},
        {"{0:d'd 'h'h'}", span, "1d 2h"},
        {"{0:ss\\.FF}", TimeSpan::FromSeconds(4.5), "04.5"},
        {"{0:mm\\:ss}", TimeSpan::FromSeconds(-75), "01:15"},
    });
    EXPECT_THROW(span.ToString("mm:ss"), FormatError);  // ':' must be escaped
    EXPECT_THROW(span.ToString("hhh"), FormatError);
    EXPECT_THROW(span.ToString("x"), FormatError);

    for (const TimeSpan& s : {span, TimeSpan(), TimeSpan::FromSeconds(-1.5), TimeSpan(0, 23, 59, 59, 999)}) {
        // Starts at 42 ticks so that reading back the zero span has to write the output to pass.
        TimeSpan back(42);
        ASSERT_TRUE(TimeSpan::TryParse(s.ToString(), back)) << s.ToString();
        EXPECT_EQ(back, s);
    }
    TimeSpan back;
    // A single number means days, and two parts mean hours and minutes.
    EXPECT_TRUE(TimeSpan::TryParse("3", back));
    EXPECT_EQ(back, TimeSpan::FromDays(3));
    EXPECT_TRUE(TimeSpan::TryParse("05:30", back));
    EXPECT_EQ(back, TimeSpan(5, 30, 0));
    // Each part must stay in its range, so 24 hours or 60 minutes are refused and not carried
    // over, and a fraction may have at most seven digits.
    for (const char* bad : {"", "24:00:00", "1:60", "x", "1.2.3", "01:02:03.12345678"}) {
        EXPECT_FALSE(TimeSpan::TryParse(bad, back)) << bad;
    }
}

}  // namespace
}  // namespace engine
