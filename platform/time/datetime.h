#pragma once
// Calendar time with millisecond resolution on the proleptic Gregorian calendar,
// years 1 to 9999. Arithmetic that leaves that range throws std::out_of_range.
#include <compare>
#include <cstdint>

namespace eng {

enum class DateTimeKind { Unspecified, Utc, Local };

// A signed duration. The component accessors truncate toward zero, so a negative
// span has negative components (-1.5 h gives Hours() == -1, Minutes() == -30).
struct TimeSpan {
    static constexpr int64_t kMsPerSecond = 1000;
    static constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
    static constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
    static constexpr int64_t kMsPerDay = 24 * kMsPerHour;

    int64_t ms = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t milliseconds) : ms(milliseconds) {}
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ms(days * kMsPerDay + hours * kMsPerHour + minutes * kMsPerMinute + seconds * kMsPerSecond +
             milliseconds) {}

    // Fractions below a millisecond round to the nearest millisecond.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);
    static constexpr TimeSpan Zero() { return TimeSpan(); }

    constexpr double TotalMilliseconds() const { return static_cast<double>(ms); }
    constexpr double TotalSeconds() const { return static_cast<double>(ms) / kMsPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ms) / kMsPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ms) / kMsPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ms) / kMsPerDay; }

    constexpr int Days() const { return static_cast<int>(ms / kMsPerDay); }
    constexpr int Hours() const { return static_cast<int>((ms / kMsPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ms / kMsPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ms / kMsPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ms % kMsPerSecond); }

    constexpr TimeSpan Duration() const { return TimeSpan(ms < 0 ? -ms : ms); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ms); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ms + o.ms); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ms - o.ms); }
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;
    TimeSpan& operator+=(TimeSpan o) { ms += o.ms; return *this; }
    TimeSpan& operator-=(TimeSpan o) { ms -= o.ms; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
public:
    static constexpr int64_t kMinMillis = -62135596800000;   // 0001-01-01 00:00:00.000
    static constexpr int64_t kMaxMillis = 253402300799999;   // 9999-12-31 23:59:59.999

    // Defaults to MinValue, like a default-initialised date in the game's data.
    constexpr DateTime() = default;
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // millis counts from 1970-01-01 00:00 in the date's own frame.
    static DateTime FromMillis(int64_t millis, DateTimeKind kind = DateTimeKind::Unspecified);
    static constexpr DateTime MinValue() { return DateTime(kMinMillis, DateTimeKind::Unspecified, 0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxMillis, DateTimeKind::Unspecified, 0); }
    static constexpr DateTime UnixEpoch() { return DateTime(0, DateTimeKind::Utc, 0); }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr int64_t Millis() const { return ms_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ms_, kind, 0); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday .. 6 = Saturday
    int DayOfYear() const;  // 1 .. 366
    DateTime Date() const;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const;

    // Fractions below a millisecond round to the nearest millisecond.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Clamps the day to the target month's length (31 Jan + 1 month = 28/29 Feb).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Add(TimeSpan span) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ms_ - other.ms_); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }

    // Comparison looks at the clock reading only, never at the kind.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ms_ == b.ms_; }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a.ms_ <=> b.ms_; }

private:
    constexpr DateTime(int64_t ms, DateTimeKind kind, int) : ms_(ms), kind_(kind) {}

    int64_t ms_ = kMinMillis;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace eng
