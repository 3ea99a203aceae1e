// DateTime and TimeSpan: the proleptic Gregorian calendar on ticks, the local time zone through
// the C library, and the invariant date-time patterns for formatting and exact parsing.
#include "engine/core/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/core/format.h"

namespace engine {
namespace {

constexpr int64_t TPS = TimeSpan::TICKS_PER_SECOND;
constexpr int64_t TPD = TimeSpan::TICKS_PER_DAY;
// 719162 days of 864,000,000,000 ticks. Subtracting it from a tick count gives ticks since 1970,
// negative for earlier dates.
constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;  // 1970-01-01

// Indexed by month - 1. The first three letters also serve as the short names for "MMM", in
// formatting and in parsing.
constexpr const char* MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Indexed by the DayOfWeek value, so Sunday must stay first; "ddd" uses the first three letters.
constexpr const char* DAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 0001-01-01 (after H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before. That puts
    // the leap day at the end of the year, where it doesn't shift the months.
    const int64_t y = year - (month <= 2 ? 1 : 0);
    // The calendar repeats after 400 years. Subtracting 399 first makes the truncating division
    // round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year. Five months from March span 153 days, which gives the month
    // starts without a table: March gives 2 / 5 = 0, December (9 * 153 + 2) / 5 = 275 and January
    // (10 * 153 + 2) / 5 = 306.
    const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. 306 is the distance from 1 March of year 0 to
    // 0001-01-01, so that date yields 0 + 306 - 306 = 0.
    return era * 146097 + doe - 306;
}

struct Civil {
    int year = 1, month = 1, day = 1;
};

Civil CivilFromDays(int64_t days) {
    // Undoes DaysFromCivil step by step, beginning with its shift of 306 days back to a 1 March
    // origin.
    const int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, or the last day of a leap cycle would fall
    // into the next year. For doe = 146096, the last day of an era, this is (146096 - 100 + 4 - 1)
    // / 365 = 399 and not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverse of the 153-day month formula; mp is 0 for March and 11 for February. For day 365 of
    // the year, mp is 1827 / 153 = 11 and the day is 365 - 337 + 1 = 29, so 29 February.
    const int64_t mp = (5 * doy + 2) / 153;
    Civil c;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so one is added back.
    c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
    return c;
}

// Rounds towards minus infinity where plain division rounds towards zero: FloorDiv(-1, 10) is -1.
// Instants before 1970 need this to land in the second that contains them.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

[[noreturn]] void ThrowRange(const std::string& what) { throw std::out_of_range("DateTime: " + what); }

// Throws std::out_of_range for the first field that doesn't fit. A second of 60 is refused, so
// leap seconds can't be represented.
int64_t ComponentsToTicks(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (year < 1 || year > 9999) ThrowRange("year " + std::to_string(year) + " is outside 1..9999");
    if (month < 1 || month > 12) ThrowRange("month " + std::to_string(month) + " is outside 1..12");
    // The month must be checked before this: DaysInMonth returns 0 for a bad one, and the error
    // would then blame the day.
    const int days = DateTime::DaysInMonth(year, month);
    if (day < 1 || day > days) {
        ThrowRange("day " + std::to_string(day) + " is outside 1.." + std::to_string(days) + " for " +
                   std::to_string(year) + "-" + std::to_string(month));
    }
    if (hour < 0 || hour > 23) ThrowRange("hour " + std::to_string(hour) + " is outside 0..23");
    if (minute < 0 || minute > 59) ThrowRange("minute " + std::to_string(minute) + " is outside 0..59");
    if (second < 0 || second > 59) ThrowRange("second " + std::to_string(second) + " is outside 0..59");
    if (millisecond < 0 || millisecond > 999) {
        ThrowRange("millisecond " + std::to_string(millisecond) + " is outside 0..999");
    }
    return DaysFromCivil(year, month, day) * TPD + hour * TimeSpan::TICKS_PER_HOUR +
           minute * TimeSpan::TICKS_PER_MINUTE + second * TPS + millisecond * TimeSpan::TICKS_PER_MILLISECOND;
}

int64_t DoubleToTicks(double value, double ticksPerUnit, const char* what) {
    if (std::isnan(value)) throw std::invalid_argument(std::string(what) + ": NaN is not a duration");
    const double ticks = value * ticksPerUnit;
    // The limit lies just below the largest int64_t (about 9.223e18), so llround can't overflow.
    // Infinity fails the comparison too and ends here.
    if (!(std::fabs(ticks) < 9.2e18)) throw std::out_of_range(std::string(what) + ": the duration is too large");
    // Rounds to the nearest tick, with halves going away from zero: 2.5 ticks become 3.
    return std::llround(ticks);
}

// Offset in seconds of local time from UTC at a UTC instant (seconds since 1970).
int64_t LocalOffsetAtUtc(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // If the C library can't convert the instant, local time is treated as UTC.
    if (!localtime_r(&t, &local)) return 0;
    // Seconds east of UTC, with daylight saving time included when it applies at that instant.
    return local.tm_gmtoff;
}

// Offset in seconds at a local wall-clock time; in a repeated hour the C library picks one.
int64_t LocalOffsetAtLocal(int64_t localTicks) {
    const Civil c = CivilFromDays(localTicks / TPD);
    const int64_t secondOfDay = localTicks % TPD / TPS;
    std::tm parts{};
    // struct tm counts years from 1900 and months from 0.
    parts.tm_year = c.year - 1900;
    parts.tm_mon = c.month - 1;
    parts.tm_mday = c.day;
    parts.tm_hour = static_cast<int>(secondOfDay / 3600);
    parts.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    parts.tm_sec = static_cast<int>(secondOfDay % 60);
    // A negative value asks mktime to work out whether daylight saving time applies; 0 would force
    // standard time and give a wrong offset in summer.
    parts.tm_isdst = -1;
    const std::time_t t = std::mktime(&parts);
    // mktime reports failure as -1; the offset in force now then stands in.
    if (t == static_cast<std::time_t>(-1)) return LocalOffsetAtUtc(std::time(nullptr));
    // Reads the wall clock as if it were UTC; the distance to the real instant is the offset. For
    // 02:00 on 1970-01-01 in a zone two hours east, this is 7200 and t is 0, which gives 7200.
    const int64_t wallSeconds = FloorDiv(localTicks - UNIX_EPOCH_TICKS, TPS);
    return wallSeconds - static_cast<int64_t>(t);
}

// Zone conversions can push a time near either end of the calendar out of range. They then stop at
// the first or last tick, where the arithmetic methods would throw.
int64_t ClampTicks(int64_t ticks) { return ticks < 0 ? 0 : ticks > DateTime::MAX_TICKS ? DateTime::MAX_TICKS : ticks; }

[[noreturn]] void ThrowFormat(std::string_view format, const std::string& what) {
    throw FormatError("bad date-time format \"" + std::string(format) + "\": " + what);
}

void AppendPadded(std::string& out, int64_t value, int minDigits) {
    // Room for the 20 digits of the largest uint64_t. The digits are collected last first and
    // copied out in reverse.
    char tmp[24];
    int n = 0;
    // Negating as unsigned also works for INT64_MIN, whose positive value doesn't fit in int64_t.
    uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The body runs at least once, so zero is written as "0" even with minDigits 0.
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    // The sign doesn't count towards minDigits: -5 with two digits gives "-05".
    if (value < 0) out += '-';
    for (int i = n; i < minDigits; ++i) out += '0';
    while (n > 0) out += tmp[--n];
}

// Length of the run of equal characters starting at f[i], at least 1. The formatters and the
// parser use it as the specifier's width and, unless a case changes it, as the number of pattern
// characters to step over.
int RepeatCount(std::string_view f, size_t i) {
    size_t j = i + 1;
    while (j < f.size() && f[j] == f[i]) ++j;
    return static_cast<int>(j - i);
}

// The style is the number of 'z' letters: -12600 seconds gives "-3" for 1, "-03" for 2 and
// "-03:30" for 3 or more. Seconds within the minute are dropped.
void AppendOffset(std::string& out, int64_t offsetSeconds, int style) {
    out += offsetSeconds < 0 ? '-' : '+';
    const int64_t minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    AppendPadded(out, minutes / 60, style == 1 ? 1 : 2);
    if (style >= 3) {
        out += ':';
        AppendPadded(out, minutes % 60, 2);
    }
}

// The invariant culture's expansion of a one-letter standard date format, or nullptr.
const char* StandardDatePattern(char c) {
    switch (c) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
        // Same text as 'F'; the shift to UTC is done by FormatTo before the pattern is applied.
        case 'U': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M': return "MMMM dd";
        case 'o':
        // Seven fraction digits keep the time exact to the tick, and K keeps the kind, so parsing
        // the text can restore both.
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y': return "yyyy MMMM";
        default: return nullptr;
    }
}

// Appends dt to out as f describes. f may be a single specifier cut from a longer pattern, so
// whole carries the caller's format for the error messages. When it throws, text already appended
// stays in out.
void FormatCustomDate(std::string& out, const DateTime& dt, std::string_view f, std::string_view whole) {
    const int64_t ticks = dt.Ticks();
    const Civil c = CivilFromDays(ticks / TPD);
    const int hour = dt.Hour();
    // Marks where this call's own output begins, so that the 'F' case can't remove a dot that was
    // in out before.
    const size_t start = out.size();
    size_t i = 0;
    while (i < f.size()) {
        const char ch = f[i];
        int len = RepeatCount(f, i);
        switch (ch) {
            case 'd':
                if (len <= 2) AppendPadded(out, c.day, len);
                else if (len == 3) out.append(DAY_NAMES[static_cast<int>(dt.DayOfWeek())], 3);
                else out += DAY_NAMES[static_cast<int>(dt.DayOfWeek())];
                break;
            case 'M':
                if (len <= 2) AppendPadded(out, c.month, len);
                else if (len == 3) out.append(MONTH_NAMES[c.month - 1], 3);
                else out += MONTH_NAMES[c.month - 1];
                break;
            case 'y':
                // One or two letters write the year within its century: 2005 gives "5" for "y" and
                // "05" for "yy". Longer runs write the full year, padded to the run's length.
                if (len <= 2) AppendPadded(out, c.year % 100, len);
                else AppendPadded(out, c.year, len);
                break;
            // On the 12-hour clock both midnight and noon are 12; hour 13 becomes 1.
            case 'h': AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, len < 2 ? 1 : 2); break;
            case 'H': AppendPadded(out, hour, len < 2 ? 1 : 2); break;
            case 'm': AppendPadded(out, dt.Minute(), len < 2 ? 1 : 2); break;
            case 's': AppendPadded(out, dt.Second(), len < 2 ? 1 : 2); break;
            case 'f':
            case 'F': {
                if (len > 7) ThrowFormat(whole, "more than 7 '" + std::string(1, ch) + "' fraction digits");
                int64_t fraction = ticks % TPS;
                // Cuts the seven-digit fraction down to len digits without rounding: 1234567 with
                // "fff" becomes 123.
                for (int k = len; k < 7; ++k) fraction /= 10;
                if (ch == 'f') {
                    AppendPadded(out, fraction, len);
                } else {
                    // 'F' drops trailing zeros: 5000000 with "FFF" is first cut to 500 and then
                    // written as "5".
                    int digits = len;
                    while (digits > 0 && fraction % 10 == 0) {
                        fraction /= 10;
                        --digits;
                    }
                    if (digits > 0) AppendPadded(out, fraction, digits);
                    else if (out.size() > start && out.back() == '.') out.pop_back();
                }
                break;
            }
            case 't':
                if (len == 1) out += hour < 12 ? 'A' : 'P';
                else out += hour < 12 ? "AM" : "PM";
                break;
            case 'g': out += "A.D."; break;
            // UtcOffset treats an Unspecified time as local, so 'z' writes the local offset for
            // it, while 'K' below writes nothing.
            case 'z': AppendOffset(out, dt.UtcOffset().Ticks() / TPS, len); break;
            case 'K':
                // Each K stands alone, so the run length is replaced by 1 and a second K is
                // handled in its own round.
                len = 1;
                if (dt.Kind() == DateTimeKind::Utc) out += 'Z';
                else if (dt.Kind() == DateTimeKind::Local) AppendOffset(out, dt.UtcOffset().Ticks() / TPS, 3);
                break;
            case '\'':
            case '"': {
                // Copies the text up to the matching quote; a backslash inside makes the next
                // character literal, even a quote.
                size_t j = i + 1;
                while (j < f.size() && f[j] != ch) {
                    if (f[j] == '\\' && j + 1 < f.size()) ++j;
                    out += f[j++];
                }
                if (j >= f.size()) ThrowFormat(whole, "unclosed quote");
                // Counts both quotes, so the loop goes on after the closing one: 'T' advances by
                // 3.
                len = static_cast<int>(j + 1 - i);
                break;
            }
            case '%':
                if (i + 1 >= f.size() || f[i + 1] == '%') ThrowFormat(whole, "'%' must be followed by one specifier");
                // The one-character view goes straight to the custom rules, so "%d" writes the day
                // number, whereas "d" alone would be taken by FormatTo as a standard format.
                FormatCustomDate(out, dt, f.substr(i + 1, 1), whole);
                len = 2;
                break;
            case '\\':
                if (i + 1 >= f.size()) ThrowFormat(whole, "'\\' at the end");
                out += f[i + 1];
                len = 2;
                break;
            // Other characters, among them ':' and '/', are copied as they stand, whatever the
            // locale.
            default:
                out += ch;
                len = 1;
                break;
        }
        i += static_cast<size_t>(len);
    }
}

// The parts of a duration's absolute value. The fraction is in ticks and stays below one second.
struct SpanParts {
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
};

[[noreturn]] void ThrowSpanFormat(std::string_view format, const std::string& what) {
    throw FormatError("bad time-span format \"" + std::string(format) + "\": " + what);
}

// Every literal must be quoted or escaped, and the sign is never written, as the data expects.
void FormatCustomSpan(std::string& out, const SpanParts& parts, std::string_view f, std::string_view whole) {
    size_t i = 0;
    while (i < f.size()) {
        const char ch = f[i];
        int len = RepeatCount(f, i);
        switch (ch) {
            case 'd':
                if (len > 8) ThrowSpanFormat(whole, "more than 8 'd'");
                AppendPadded(out, parts.days, len);
                break;
            case 'h':
            case 'm':
            case 's':
                if (len > 2) ThrowSpanFormat(whole, "more than 2 '" + std::string(1, ch) + "'");
                AppendPadded(out, ch == 'h' ? parts.hours : ch == 'm' ? parts.minutes : parts.seconds, len);
                break;
            case 'f':
            case 'F': {
                if (len > 7) ThrowSpanFormat(whole, "more than 7 '" + std::string(1, ch) + "'");
                int64_t fraction = parts.fraction;
                // Cuts without rounding, as for dates.
                for (int k = len; k < 7; ++k) fraction /= 10;
                int digits = len;
                // 'F' drops trailing zeros, and for a zero fraction nothing is written. A
                // separator before it stays, since it was quoted or escaped text.
                if (ch == 'F') {
                    while (digits > 0 && fraction % 10 == 0) {
                        fraction /= 10;
                        --digits;
                    }
                }
                if (digits > 0) AppendPadded(out, fraction, digits);
                break;
            }
            case '\'':
            case '"': {
                // Unlike in date patterns, a backslash inside the quotes is an ordinary character
                // here.
                size_t j = i + 1;
                while (j < f.size() && f[j] != ch) out += f[j++];
                if (j >= f.size()) ThrowSpanFormat(whole, "unclosed quote");
                len = static_cast<int>(j + 1 - i);
                break;
            }
            case '%':
                if (i + 1 >= f.size() || f[i + 1] == '%')
                    ThrowSpanFormat(whole, "'%' must be followed by one specifier");
                // Lets a one-letter pattern through: "%h" writes the hours, while a lone "h" is
                // refused by FormatTo as an unknown standard format.
                FormatCustomSpan(out, parts, f.substr(i + 1, 1), whole);
                len = 2;
                break;
            case '\\':
                if (i + 1 >= f.size()) ThrowSpanFormat(whole, "'\\' at the end");
                out += f[i + 1];
                len = 2;
                break;
            default: {
                // Built in steps: GCC 12 misreads "literal" + std::string as an overlapping copy.
                std::string what(1, '\'');
                what += ch;
                what += "' must be quoted or escaped with '\\'";
                ThrowSpanFormat(whole, what);
            }
        }
        i += static_cast<size_t>(len);
    }
}

// --- exact parsing ---

struct ParsedDate {
    // -1 means the text didn't give the field, which BuildDate needs to know to choose a default.
    // The time fields start at 0, since a missing time means midnight.
    int year = -1, month = -1, day = -1;
    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;  // ticks
    int meridiem = -1;  // 0 AM, 1 PM
    int dayOfWeek = -1;
    bool utc = false;
    // Kept apart from offsetSeconds because an offset of zero, as in "+00:00", still has to be
    // applied. In BuildDate it takes precedence over utc.
    bool hasOffset = false;
    int64_t offsetSeconds = 0;
};

// Reads forward through a text it doesn't own, so the text must outlive the cursor. Accept and
// Word leave the position alone on a mismatch; Digits keeps what it has read even when it returns
// false, so after a failure the caller must give up or start a new cursor.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end lets callers compare with a sign or a dot without testing AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Accept(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // minDigits..maxDigits decimal digits.
    bool Digits(int minDigits, int maxDigits, int64_t& value, int* count = nullptr) {
        value = 0;
        int n = 0;
        while (n < maxDigits && !AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++n;
        }
        // The count lets callers scale a fraction, as "5" and "500" differ in value but mean the
        // same fraction of a second.
        if (count) *count = n;
        return n >= minDigits;
    }
    bool Word(std::string_view word, size_t length) {  // case-insensitive prefix of word
        if (text_.size() - pos_ < length) return false;
        for (size_t k = 0; k < length; ++k) {
            const char a = text_[pos_ + k], b = word[k];
            // Setting bit 0x20 turns 'A'..'Z' into 'a'..'z'. The dots of "A.D." already have that
            // bit and stay as they are.
            if ((a | 0x20) != (b | 0x20)) return false;
        }
        pos_ += length;
        return true;
    }
    size_t pos_ = 0;

private:
    std::string_view text_;
};

// A single letter reads one or two digits, a longer run exactly two: "d" takes "7" or "17", "dd"
// needs "07".
bool ParseNumber(TextCursor& in, int len, int& field) {
    int64_t v = 0;
    if (!(len == 1 ? in.Digits(1, 2, v) : in.Digits(2, 2, v))) return false;
    field = static_cast<int>(v);
    return true;
}

// Reads what AppendOffset writes, with the same meaning of style. The sign is required, and hours
// beyond 14 are refused.
bool ParseOffset(TextCursor& in, int style, ParsedDate& p) {
    int sign = 0;
    if (in.Accept('+')) sign = 1;
    else if (in.Accept('-')) sign = -1;
    else return false;
    int64_t hours = 0, minutes = 0;
    if (!(style == 1 ? in.Digits(1, 2, hours) : in.Digits(2, 2, hours))) return false;
    if (style >= 3 && !(in.Accept(':') && in.Digits(2, 2, minutes))) return false;
    if (hours > 14 || minutes > 59) return false;
    p.hasOffset = true;
    // The sign covers the minutes too: "-03:30" is -(10800 + 1800) = -12600.
    p.offsetSeconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

// Walks the pattern and the text together and stores what it reads in p. It only matches the
// shape; ranges such as month 13 are left to BuildDate. A mismatch or a broken pattern gives
// false, not an exception, with p partly filled. Text left over is not an error here, so the
// caller must test AtEnd.
bool ParseCustomDate(TextCursor& in, std::string_view f, ParsedDate& p) {
    size_t i = 0;
    while (i < f.size()) {
        const char ch = f[i];
        int len = RepeatCount(f, i);
        int64_t v = 0;
        switch (ch) {
            case 'd':
            case 'M': {
                if (len <= 2) {
                    if (!ParseNumber(in, len, ch == 'd' ? p.day : p.month)) return false;
                    break;
                }
                const int names = ch == 'd' ? 7 : 12;
                int found = -1;
                for (int k = 0; k < names && found < 0; ++k) {
                    const std::string_view name = ch == 'd' ? DAY_NAMES[k] : MONTH_NAMES[k];
                    // "ddd" and "MMM" compare three letters, longer runs the whole name; case is
                    // ignored.
                    if (in.Word(name, len == 3 ? 3 : name.size())) found = k;
                }
                if (found < 0) return false;
                // Months are stored from 1, the weekday from 0 for Sunday. The weekday doesn't
                // choose a date; BuildDate only checks it.
                if (ch == 'd') p.dayOfWeek = found;
                else p.month = found + 1;
                break;
            }
            case 'y': {
                int count = 0;
                if (len <= 2) {
                    if (!in.Digits(len, 2, v)) return false;
                    // Two-digit years pivot at 50: 49 is 2049 and 50 is 1950.
                    p.year = static_cast<int>(v <= 49 ? 2000 + v : 1900 + v);
                } else {
                    // "yyy" reads three or four digits; a longer run needs exactly its own number.
                    if (!in.Digits(len, len == 3 ? 4 : len, v, &count)) return false;
                    p.year = static_cast<int>(v);
                }
                break;
            }
            case 'h':
            case 'H':
                // 'h' and 'H' fill the same field; an AM or PM mark decides in BuildDate whether
                // it is a 12-hour value.
                if (!ParseNumber(in, len, p.hour)) return false;
                break;
            case 'm':
                if (!ParseNumber(in, len, p.minute)) return false;
                break;
            case 's':
                if (!ParseNumber(in, len, p.second)) return false;
                break;
            case 'f':
            case 'F': {
                if (len > 7) return false;
                int count = 0;
                // 'f' demands exactly len digits, 'F' accepts fewer, even none.
                if (!in.Digits(ch == 'f' ? len : 0, len, v, &count)) return false;
                // Scales to ticks, seven digits to the second: "25" becomes 2500000, a quarter of
                // a second.
                for (int k = count; k < 7; ++k) v *= 10;
                p.fraction = v;
                break;
            }
            case 't':
                // A single 't' compares just the first letter, 'A' or 'P'.
                if (in.Word("AM", len == 1 ? 1 : 2)) p.meridiem = 0;
                else if (in.Word("PM", len == 1 ? 1 : 2)) p.meridiem = 1;
                else return false;
                break;
            // The era is optional, so the result is ignored.
            case 'g': in.Word("A.D.", 4); break;
            case 'z':
                if (!ParseOffset(in, len, p)) return false;
                break;
            case 'K':
                len = 1;
                // K accepts 'Z', an offset such as "+02:00", or nothing at all, which leaves the
                // kind Unspecified.
                if (in.Accept('Z')) p.utc = true;
                else if (in.Peek() == '+' || in.Peek() == '-') {
                    if (!ParseOffset(in, 3, p)) return false;
                }
                break;
            case '\'':
            case '"': {
                size_t j = i + 1;
                while (j < f.size() && f[j] != ch) {
                    if (f[j] == '\\' && j + 1 < f.size()) ++j;
                    // Literal text must match character by character, including its case.
                    if (!in.Accept(f[j++])) return false;
                }
                if (j >= f.size()) return false;
                len = static_cast<int>(j + 1 - i);
                break;
            }
            case '%':
                if (i + 1 >= f.size() || !ParseCustomDate(in, f.substr(i + 1, 1), p)) return false;
                len = 2;
                break;
            case '\\':
                if (i + 1 >= f.size() || !in.Accept(f[i + 1])) return false;
                len = 2;
                break;
            default:
                len = 1;
                // "ss.FFF" also reads a time written without any fraction.
                if (ch == '.' && i + 1 < f.size() && f[i + 1] == 'F' && in.Peek() != '.') break;
                if (!in.Accept(ch)) return false;
                break;
        }
        i += static_cast<size_t>(len);
    }
    return true;
}

// Turns the fields into a DateTime, filling gaps and checking ranges. out is written only on
// success.
bool BuildDate(ParsedDate& p, DateTime& out) {
    if (p.meridiem >= 0) {
        if (p.hour < 1 || p.hour > 12) return false;
        // Converts to the 24-hour clock: 12 AM becomes 0, 12 PM 0 + 12 = 12, and 1 PM 13.
        p.hour = p.hour % 12 + (p.meridiem == 1 ? 12 : 0);
    }
    // A text with only a time means today. This must come before the defaults below, which would
    // otherwise turn it into 1 January.
    if (p.year < 0 && p.month < 0 && p.day < 0) {
        const DateTime today = DateTime::Today();
        p.year = today.Year();
        p.month = today.Month();
        p.day = today.Day();
    }
    // With part of the date given, a missing year is the current one, and a missing month or day
    // is 1.
    if (p.year < 0) p.year = DateTime::Today().Year();
    if (p.month < 0) p.month = 1;
    if (p.day < 0) p.day = 1;
    // ComponentsToTicks throws for these values; checking first lets the parsers answer false.
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > DateTime::DaysInMonth(p.year, p.month) || p.hour > 23 || p.minute > 59 || p.second > 59) {
        return false;
    }
    // The fraction is added in ticks, as it can be finer than the milliseconds ComponentsToTicks
    // takes.
    int64_t ticks = ComponentsToTicks(p.year, p.month, p.day, p.hour, p.minute, p.second, 0) + p.fraction;
    DateTime result(ticks, DateTimeKind::Unspecified);
    // Checked on the date as written, before an offset can move it to a neighbouring day.
    if (p.dayOfWeek >= 0 && static_cast<int>(result.DayOfWeek()) != p.dayOfWeek) return false;
    if (p.hasOffset) {
        // The written time is ahead of UTC by the offset: 14:00 at +02:00 is 12:00 UTC. The result
        // is then handed out as local time.
        ticks -= p.offsetSeconds * TPS;
        if (ticks < 0 || ticks > DateTime::MAX_TICKS) return false;
        result = DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
    } else if (p.utc) {
        // Only the kind changes here. A time marked as UTC keeps its clock value, unlike one with
        // an offset.
        result = DateTime::SpecifyKind(result, DateTimeKind::Utc);
    }
    out = result;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// --- TimeSpan ---

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Widened before multiplying, since 30000 days in seconds already exceed an int. Parts may be
    // negative or beyond their usual range: 1 hour and -30 minutes make half an hour.
    const int64_t totalMs = (static_cast<int64_t>(days) * 86400 + static_cast<int64_t>(hours) * 3600 +
                             static_cast<int64_t>(minutes) * 60 + seconds) *
                                1000 +
                            milliseconds;
    // Compared in milliseconds, before the multiplication that could overflow.
    if (totalMs > INT64_MAX / TICKS_PER_MILLISECOND || totalMs < INT64_MIN / TICKS_PER_MILLISECOND) {
        throw std::out_of_range("TimeSpan: the duration is too large");
    }
    ticks_ = totalMs * TICKS_PER_MILLISECOND;
}

// FromDays(0.5) gives 432,000,000,000 ticks. Like the factories below, it throws
// std::invalid_argument for NaN and std::out_of_range for a value too large.
TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(DoubleToTicks(days, TICKS_PER_DAY, "TimeSpan::FromDays")); }
TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(DoubleToTicks(hours, TICKS_PER_HOUR, "TimeSpan::FromHours"));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(DoubleToTicks(minutes, TICKS_PER_MINUTE, "TimeSpan::FromMinutes"));
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(DoubleToTicks(seconds, TICKS_PER_SECOND, "TimeSpan::FromSeconds"));
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(DoubleToTicks(milliseconds, TICKS_PER_MILLISECOND, "TimeSpan::FromMilliseconds"));
}

TimeSpan TimeSpan::Duration() const {
    // INT64_MIN has no positive counterpart, so negating it would overflow.
    if (ticks_ == INT64_MIN) throw std::out_of_range("TimeSpan: the duration is too large");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

std::string TimeSpan::ToString(std::string_view format) const {
    std::string out;
    FormatTo(out, format);
    return out;
}

void TimeSpan::FormatTo(std::string& out, std::string_view format) const {
    const bool negative = ticks_ < 0;
    // Splitting the absolute value keeps the parts free of signs; the unsigned negation also
    // covers INT64_MIN.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    SpanParts parts;
    parts.days = static_cast<int64_t>(magnitude / TICKS_PER_DAY);
    // Whole hours in total, less the full days: 25 hours give 1 day and 25 % 24 = 1 hour.
    parts.hours = static_cast<int64_t>(magnitude / TICKS_PER_HOUR % 24);
    parts.minutes = static_cast<int64_t>(magnitude / TICKS_PER_MINUTE % 60);
    parts.seconds = static_cast<int64_t>(magnitude / TICKS_PER_SECOND % 60);
    parts.fraction = static_cast<int64_t>(magnitude % TICKS_PER_SECOND);

    // An empty format means 'c'. '\0' stands for a format of several characters, which goes to the
    // custom rules.
    const char standard = format.empty() ? 'c' : format.size() == 1 ? format[0] : '\0';
    if (standard == 'c' || standard == 't' || standard == 'T' || standard == 'g' || standard == 'G') {
        if (negative) out += '-';
        // For 1 day, 2:03:04 and a half second, 'c' writes "1.02:03:04.5000000", 'g' "1:2:03:04.5"
        // and 'G' "1:02:03:04.5000000". 'G' also writes zero days and a zero fraction, which the
        // others leave out.
        if (standard == 'G') {
            AppendPadded(out, parts.days, 1);
            out += ':';
        } else if (parts.days != 0) {
            AppendPadded(out, parts.days, 1);
            out += standard == 'g' ? ':' : '.';
        }
        AppendPadded(out, parts.hours, standard == 'g' ? 1 : 2);
        out += ':';
        AppendPadded(out, parts.minutes, 2);
        out += ':';
        AppendPadded(out, parts.seconds, 2);
        if (standard == 'G') {
            out += '.';
            AppendPadded(out, parts.fraction, 7);
        } else if (parts.fraction != 0) {
            out += '.';
            int64_t f = parts.fraction;
            int digits = 7;
            if (standard == 'g') {
                // Ends because this branch is entered only with a fraction other than zero.
                while (f % 10 == 0) {
                    f /= 10;
                    --digits;
                }
            }
            AppendPadded(out, f, digits);
        }
        return;
    }
    if (format.size() == 1) {
        ThrowSpanFormat(format, "unknown standard format (use c, g, G, or '%' for a one-letter pattern)");
    }
    FormatCustomSpan(out, parts, format, format);
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& out) {
    TextCursor in(Trim(text));
    const bool negative = in.Accept('-');
    int64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    // What follows decides the meaning of the first number: "5" is five days, "5:30" is five and a
    // half hours, and "1.02:03" is one day, two hours and three minutes.
    if (!in.Digits(1, 8, first)) return false;
    if (in.AtEnd()) {
        days = first;
    } else {
        if (in.Accept('.')) {
            days = first;
            if (!in.Digits(1, 2, hours)) return false;
        } else {
            hours = first;
        }
        if (!in.Accept(':') || !in.Digits(1, 2, minutes)) return false;
        if (in.Accept(':')) {
            if (!in.Digits(1, 2, seconds)) return false;
            if (in.Accept('.')) {
                int count = 0;
                if (!in.Digits(1, 7, fraction, &count)) return false;
                // Scales to seven digits, so ".5" becomes 5000000 ticks.
                for (int k = count; k < 7; ++k) fraction *= 10;
            }
        }
    }
    // Hours stop at 23 even without a day part, so "24:00" is refused and must be written
    // "1.00:00".
    if (!in.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return false;
    const int64_t ticks = days * TICKS_PER_DAY + hours * TICKS_PER_HOUR + minutes * TICKS_PER_MINUTE +
                          seconds * TICKS_PER_SECOND + fraction;
    // The sign applies to the sum, so "-1:30" is minus 90 minutes.
    out = TimeSpan(negative ? -ticks : ticks);
    return true;
}

// --- DateTime ---

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    // Outside values are checked here. Methods that have already checked or clamped their result
    // pass Unchecked instead.
    if (ticks < 0 || ticks > MAX_TICKS) ThrowRange("ticks " + std::to_string(ticks) + " are out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(ComponentsToTicks(year, month, day, 0, 0, 0, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(ComponentsToTicks(year, month, day, hour, minute, second, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(ComponentsToTicks(year, month, day, hour, minute, second, millisecond)), kind_(kind) {}

DateTime DateTime::UtcNow() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TPS>>;
    const int64_t sinceEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Clamped first, because this constructor is told not to check.
    return DateTime(ClampTicks(UNIX_EPOCH_TICKS + sinceEpoch), DateTimeKind::Utc, Unchecked{});
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

// 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Year, Month and Day each work out the full calendar date again from the ticks, so code that
// needs several of them does better with one CivilFromDays call.
int DateTime::Year() const { return CivilFromDays(ticks_ / TPD).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / TPD).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TPD).day; }

int DateTime::DayOfYear() const {
    const int year = Year();
    // Days since 1 January of the same year, plus one so that 1 January is day 1.
    return static_cast<int>(ticks_ / TPD - DaysFromCivil(year, 1, 1)) + 1;
}

engine::DayOfWeek DateTime::DayOfWeek() const {
    // The added 1 matches Sunday as 0: day 0 gives 1, Monday. For 1970-01-01, (719162 + 1) % 7 is
    // 4, Thursday.
    return static_cast<engine::DayOfWeek>((ticks_ / TPD + 1) % 7);  // 0001-01-01 was a Monday
}

// The remainder is the time of day; the kind is kept.
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TPD, kind_, Unchecked{}); }

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compares against the room left on each side, as adding first could overflow.
    if (ticks > MAX_TICKS - ticks_ || ticks < -ticks_) ThrowRange("the result is outside 0001-01-01..9999-12-31");
    return DateTime(ticks_ + ticks, kind_, Unchecked{});
}

DateTime DateTime::AddMilliseconds(double v) const {
    return AddTicks(DoubleToTicks(v, TimeSpan::TICKS_PER_MILLISECOND, "DateTime::AddMilliseconds"));
}
DateTime DateTime::AddSeconds(double v) const { return AddTicks(DoubleToTicks(v, TPS, "DateTime::AddSeconds")); }
DateTime DateTime::AddMinutes(double v) const {
    return AddTicks(DoubleToTicks(v, TimeSpan::TICKS_PER_MINUTE, "DateTime::AddMinutes"));
}
DateTime DateTime::AddHours(double v) const {
    return AddTicks(DoubleToTicks(v, TimeSpan::TICKS_PER_HOUR, "DateTime::AddHours"));
}
DateTime DateTime::AddDays(double v) const { return AddTicks(DoubleToTicks(v, TPD, "DateTime::AddDays")); }

DateTime DateTime::AddMonths(int months) const {
    const Civil c = CivilFromDays(ticks_ / TPD);
    // Counts months from year 0, so that years carry by themselves. For 2024-01-31 plus one month
    // this is 24288 + 1 = 24289, which is year 2024 and remainder 1, February.
    const int64_t index = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    const int64_t year = FloorDiv(index, 12);
    if (year < 1 || year > 9999) ThrowRange("the result is outside 0001-01-01..9999-12-31");
    const int month = static_cast<int>(index - year * 12) + 1;
    // A day the target month doesn't have becomes its last one: 31 January 2024 plus a month is 29
    // February.
    const int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
    const int64_t ticks = DaysFromCivil(static_cast<int>(year), month, day) * TPD + ticks_ % TPD;
    return DateTime(ticks, kind_, Unchecked{});
}

DateTime DateTime::AddYears(int years) const {
    // Keeps years * 12 within an int; AddMonths makes the exact check. 29 February plus one year
    // ends on 28 February.
    if (years < -10000 || years > 10000) ThrowRange("the result is outside 0001-01-01..9999-12-31");
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // An Unspecified time is taken as local here, whereas ToLocalTime takes it as UTC.
    return DateTime(ClampTicks(ticks_ - LocalOffsetAtLocal(ticks_) * TPS), DateTimeKind::Utc, Unchecked{});
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // Rounded down so that a time just before 1970 falls into second -1, not 0.
    const int64_t offset = LocalOffsetAtUtc(FloorDiv(ticks_ - UNIX_EPOCH_TICKS, TPS));
    return DateTime(ClampTicks(ticks_ + offset * TPS), DateTimeKind::Local, Unchecked{});
}

TimeSpan DateTime::UtcOffset() const {
    if (kind_ == DateTimeKind::Utc) return TimeSpan();
    // Local and Unspecified times both get the offset of the local zone at that wall-clock time.
    return TimeSpan(LocalOffsetAtLocal(ticks_) * TPS);
}

std::string DateTime::ToString(std::string_view format) const {
    std::string out;
    FormatTo(out, format);
    return out;
}

void DateTime::FormatTo(std::string& out, std::string_view format) const {
    if (format.empty()) format = "G";
    // One character is looked up as a standard format and throws FormatError if unknown; longer
    // formats are custom patterns.
    if (format.size() == 1) {
        const char* pattern = StandardDatePattern(format[0]);
        if (!pattern) ThrowFormat(format, "unknown standard format (use '%' for a one-letter pattern)");
        // 'U' is the one standard format that shifts the time before writing it.
        const DateTime value = format[0] == 'U' ? ToUniversalTime() : *this;
        FormatCustomDate(out, value, pattern, format);
        return;
    }
    FormatCustomDate(out, *this, format, format);
}

bool DateTime::TryParseExact(std::string_view text, std::string_view pattern, DateTime& out) {
    ParsedDate p;
    if (pattern.size() == 1) {
        const char* expanded = StandardDatePattern(pattern[0]);
        if (!expanded) return false;
        // These patterns carry no K that could set the kind, yet their text stands for UTC. 'o' is
        // left out because its K reads the zone from the text.
        p.utc = pattern[0] == 'u' || pattern[0] == 'r' || pattern[0] == 'R' || pattern[0] == 'U';
        pattern = expanded;
    }
    TextCursor in(text);
    // The whole text must be used up; spaces around it are not trimmed here, unlike in TryParse.
    if (!ParseCustomDate(in, pattern, p) || !in.AtEnd()) return false;
    return BuildDate(p, out);
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
    text = Trim(text);
    TextCursor in(text);
    ParsedDate p;
    int64_t v = 0;
    // Four digits and a dash select the year-first form, and from then on a mismatch is final.
    // Otherwise the month-first patterns below are tried, each with a new cursor on the full text,
    // so what was read here doesn't matter.
    if (in.Digits(4, 4, v) && in.Accept('-')) {
        p.year = static_cast<int>(v);
        if (!in.Digits(2, 2, v) || !in.Accept('-')) return false;
        p.month = static_cast<int>(v);
        if (!in.Digits(2, 2, v)) return false;
        p.day = static_cast<int>(v);
        // The time is optional; if present it needs hours and minutes, while seconds and a
        // fraction may be missing.
        if (in.Accept('T') || in.Accept(' ')) {
            int64_t h = 0, m = 0, s = 0;
            if (!in.Digits(2, 2, h) || !in.Accept(':') || !in.Digits(2, 2, m)) return false;
            if (in.Accept(':')) {
                if (!in.Digits(2, 2, s)) return false;
                if (in.Accept('.') || in.Accept(',')) {
                    int count = 0;
                    int64_t fraction = 0;
                    if (!in.Digits(1, 7, fraction, &count)) return false;
                    for (int k = count; k < 7; ++k) fraction *= 10;
                    // Further digits are read and dropped without rounding, so ".123456789" gives
                    // 1234567 ticks.
                    while (in.Digits(1, 1, v)) {}  // beyond the tick
                    p.fraction = fraction;
                }
            }
            p.hour = static_cast<int>(h);
            p.minute = static_cast<int>(m);
            p.second = static_cast<int>(s);
        }
        if (in.Accept('Z')) {
            p.utc = true;
        } else if (in.Peek() == '+' || in.Peek() == '-') {
            const int sign = in.Peek() == '-' ? -1 : 1;
            // Steps over the sign that Peek has just seen.
            in.Accept(in.Peek());
            int64_t oh = 0, om = 0;
            if (!in.Digits(2, 2, oh)) return false;
            if (in.Accept(':')) {
                if (!in.Digits(2, 2, om)) return false;
            } else {
                // Without a colon the minutes may follow directly or be missing: "+0230" and "+02"
                // are both read.
                in.Digits(2, 2, om);
            }
            if (oh > 14 || om > 59) return false;
            p.hasOffset = true;
            p.offsetSeconds = sign * (oh * 3600 + om * 60);
        }
        if (!in.AtEnd()) return false;
        return BuildDate(p, out);
    }
    // Month first, then day. Each pattern must match the entire text, and the result has the kind
    // Unspecified.
    for (const char* pattern : {"MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy HH:mm", "MM/dd/yyyy"}) {
        if (TryParseExact(text, pattern, out)) return true;
    }
    return false;
}

const char* DayOfWeekName(DayOfWeek day) {
    const int index = static_cast<int>(day);
    // A value outside the enumeration gives an empty string, not a read past the table.
    return index >= 0 && index < 7 ? DAY_NAMES[index] : "";
}

}  // namespace engine
