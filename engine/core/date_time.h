// Calendar dates with a time of day (DateTime) and durations (TimeSpan), both counted in 100 ns
// ticks, with the culture-invariant patterns that Format uses for them.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified, Utc, Local };

enum class DayOfWeek : uint8_t { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A signed duration in ticks. Components (Days(), Hours()...) carry the sign of the span, as the
// scripts expect: -90 minutes has Hours() == -1 and Minutes() == -30.
class TimeSpan {
public:
    static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr int64_t TICKS_PER_SECOND = 1000 * TICKS_PER_MILLISECOND;
    static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Components may be out of their usual range (90 minutes) or negative; throws
    // std::out_of_range when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick; NaN throws std::invalid_argument, too large std::out_of_range.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr int Days() const { return static_cast<int>(ticks_ / TICKS_PER_DAY); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TICKS_PER_HOUR % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TICKS_PER_MINUTE % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TICKS_PER_SECOND % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TICKS_PER_MILLISECOND % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) / TICKS_PER_DAY; }
    double TotalHours() const { return static_cast<double>(ticks_) / TICKS_PER_HOUR; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TICKS_PER_MINUTE; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TICKS_PER_SECOND; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TICKS_PER_MILLISECOND; }
    TimeSpan Duration() const;  // absolute value

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan o) {
        ticks_ += o.ticks_;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan o) {
        ticks_ -= o.ticks_;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // Empty format = "c". Standard "c"/"t"/"T" ("[-][d.]hh:mm:ss[.fffffff]"), "g", "G", or a custom
    // pattern of d, h, hh, m, mm, s, ss, f.., F.. where every other character must be quoted or
    // escaped ("mm\\:ss\\.fff"). A bad pattern throws FormatError (format.h).
    std::string ToString(std::string_view format = {}) const;
    void FormatTo(std::string& out, std::string_view format) const;

    // Reads the "c" form back: [-][d.]hh:mm[:ss[.fffffff]], surrounding spaces allowed.
    static bool TryParse(std::string_view text, TimeSpan& out);

private:
    int64_t ticks_ = 0;
};

// A date and time of day from 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999. Comparisons
// look at the ticks only, whatever the kinds.
class DateTime {
public:
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;  // 0001-01-01 00:00:00, Unspecified
    // Construction validates: a tick count out of range, or a component out of its range (month
    // 13, 2026-02-29, hour 24...) throws std::out_of_range naming it.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();  // local time of this machine, kind Local
    static DateTime UtcNow();  // kind Utc
    static DateTime Today();  // Now() at midnight
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month out of 1..12

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_HOUR % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_MINUTE % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_SECOND % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_MILLISECOND % 1000); }
    int DayOfYear() const;  // 1..366
    engine::DayOfWeek DayOfWeek() const;
    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    DateTime Date() const;  // same kind, at midnight
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TICKS_PER_DAY); }

    // Leaving the representable range throws std::out_of_range. Fractions are kept to the tick.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    DateTime AddMonths(int months) const;  // the day is clamped to the new month's length
    DateTime AddYears(int years) const;

    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
        value.kind_ = kind;
        return value;
    }
    // Offset of this machine's time zone from UTC at this date (zero for a Utc value).
    TimeSpan UtcOffset() const;

    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }

    // Empty format = "G". Standard formats (invariant culture): d "MM/dd/yyyy", D "dddd, dd MMMM
    // yyyy", f, F, g, G "MM/dd/yyyy HH:mm:ss", t "HH:mm", T "HH:mm:ss", M, Y, o/O (round trip),
    // s (sortable), u, U, r/R; anything longer is a custom pattern (d, dd, ddd, dddd, M..MMMM, y..
    // yyyyy, h, hh, H, HH, m, mm, s, ss, f.., F.., t, tt, z, zz, zzz, K, g, ':' and '/', quotes,
    // '\' escapes, '%' for a one-letter custom pattern). A bad pattern throws FormatError (format.h).
    std::string ToString(std::string_view format = {}) const;
    void FormatTo(std::string& out, std::string_view format) const;

    // Reads text written with the same pattern (custom, or a standard letter such as "s" or "o").
    // Fields must match exactly ("dd" two digits, "d" one or two). A "Z" (K) gives a Utc value; an
    // offset (K, zzz) gives the Local time of that instant; otherwise Unspecified. A pattern with
    // no date fields takes today's date.
    static bool TryParseExact(std::string_view text, std::string_view pattern, DateTime& out);
    // ISO 8601 ("2026-12-23", "2026-12-23T17:05", "...:09.1234567", with 'T' or a space, then
    // optionally "Z", "+01:00", "+0100" or "+01") and the invariant "MM/dd/yyyy[ HH:mm[:ss]]".
    static bool TryParse(std::string_view text, DateTime& out);

private:
    struct Unchecked {};
    constexpr DateTime(int64_t ticks, DateTimeKind kind, Unchecked) : ticks_(ticks), kind_(kind) {}

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

const char* DayOfWeekName(DayOfWeek day);  // "Sunday"...

}  // namespace engine
