/*
 * Does the calendar arithmetic behind DateTime and TimeSpan. A date is one signed count of
 * milliseconds from 1970-01-01; the constructors turn calendar fields into it through
 * DaysFromCivil, and the accessors split it into a day number and a time of day, with
 * CivilFromDays recovering year, month and day. Range checks sit where values enter or move: the
 * public constructors, FromMillis, Add and AddMonths. The private constructor checks nothing, so
 * whatever is passed to it must already be in range.
 */
#include "platform/time/datetime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {

constexpr int64_t kMsPerDay = TimeSpan::kMsPerDay;

// Floors rather than truncates, so a moment before 1970 belongs to the day that contains it: -1 ms
// is day -1 at 23:59:59.999.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 for a proleptic Gregorian date, counted in 400-year eras
// starting on 1 March so the leap day falls at the end of each era's year.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before month mp, counted from March as 0: 31 for
    // April, 61 for May.
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y becomes 1969, era 4, yoe 369, mp 10, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// Inverse of DaysFromCivil: it adds the same offset back and undoes the steps, and at the end
// January and February move to the following calendar year.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the right year. The last term matters
    // for the era's final day: doe 146096 gives 145999 / 365 = 399, while without it the result
    // would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), m, d};
}

int64_t RoundToMillis(double value, double scale) {
    const double ms = value * scale;
    // The bound lies just under the int64_t maximum of about 9.22e18, so llround gets a value it
    // can represent.
    if (!std::isfinite(ms) || std::fabs(ms) > 9.2e18) throw std::out_of_range("time value is out of range");
    return std::llround(ms);
}

int64_t CheckedMillis(int64_t ms) {
    if (ms < DateTime::kMinMillis || ms > DateTime::kMaxMillis)
        throw std::out_of_range("date is outside 0001-01-01 .. 9999-12-31");
    return ms;
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double value) { return TimeSpan(RoundToMillis(value, 1.0)); }
TimeSpan TimeSpan::FromSeconds(double value) { return TimeSpan(RoundToMillis(value, kMsPerSecond)); }
TimeSpan TimeSpan::FromMinutes(double value) { return TimeSpan(RoundToMillis(value, kMsPerMinute)); }
TimeSpan TimeSpan::FromHours(double value) { return TimeSpan(RoundToMillis(value, kMsPerHour)); }
TimeSpan TimeSpan::FromDays(double value) { return TimeSpan(RoundToMillis(value, kMsPerDay)); }
TimeSpan TimeSpan::operator*(double factor) const { return TimeSpan(RoundToMillis(static_cast<double>(ms), factor)); }
// Dividing first lets RoundToMillis catch a zero divisor, since the quotient is then infinite or
// NaN.
TimeSpan TimeSpan::operator/(double divisor) const {
    return TimeSpan(RoundToMillis(static_cast<double>(ms) / divisor, 1.0));
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("month must be 1..12");
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    if (year < 1 || year > 9999) throw std::out_of_range("year must be 1..9999");
    // DaysInMonth also rejects a month outside 1..12.
    if (day < 1 || day > DaysInMonth(year, month)) throw std::out_of_range("day is not in the month");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::out_of_range("time of day is out of range");
    ms_ = DaysFromCivil(year, month, day) * kMsPerDay + hour * TimeSpan::kMsPerHour +
          minute * TimeSpan::kMsPerMinute + second * TimeSpan::kMsPerSecond + millisecond;
}

DateTime DateTime::FromMillis(int64_t millis, DateTimeKind kind) { return DateTime(CheckedMillis(millis), kind, 0); }

int DateTime::Year() const { return CivilFromDays(FloorDiv(ms_, kMsPerDay)).year; }
int DateTime::Month() const { return CivilFromDays(FloorDiv(ms_, kMsPerDay)).month; }
int DateTime::Day() const { return CivilFromDays(FloorDiv(ms_, kMsPerDay)).day; }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay().ms / TimeSpan::kMsPerHour); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay().ms / TimeSpan::kMsPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay().ms / TimeSpan::kMsPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(TimeOfDay().ms % 1000); }

int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const int64_t days = FloorDiv(ms_, kMsPerDay);
    // C++ remainders can be negative, hence the + 7: day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const {
    const int64_t days = FloorDiv(ms_, kMsPerDay);
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::Date() const { return DateTime(FloorDiv(ms_, kMsPerDay) * kMsPerDay, kind_, 0); }

TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay); }

DateTime DateTime::Add(TimeSpan span) const {
    // Compares against the limit less the span, since computing ms_ + span.ms first could overflow
    // int64_t.
    if ((span.ms > 0 && ms_ > kMaxMillis - span.ms) || (span.ms < 0 && ms_ < kMinMillis - span.ms))
        throw std::out_of_range("date is outside 0001-01-01 .. 9999-12-31");
    return DateTime(ms_ + span.ms, kind_, 0);
}

DateTime DateTime::AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
DateTime DateTime::AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
DateTime DateTime::AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
DateTime DateTime::AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
DateTime DateTime::AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }

DateTime DateTime::AddMonths(int months) const {
    const Civil c = CivilFromDays(FloorDiv(ms_, kMsPerDay));
    // Months are counted from zero so a floor division splits them: January 2020 less one month is
    // 24239, giving year 2019 and month 24239 - 2019 * 12 + 1 = 12.
    const int64_t total = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    const int64_t year = FloorDiv(total, 12);
    if (year < 1 || year > 9999) throw std::out_of_range("date is outside 0001-01-01 .. 9999-12-31");
    const int month = static_cast<int>(total - year * 12) + 1;
    const int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
    return DateTime(DaysFromCivil(year, month, day) * kMsPerDay + TimeOfDay().ms, kind_, 0);
}

DateTime DateTime::AddYears(int years) const {
    // Keeps years * 12 within int; a shift this large would leave the calendar from any date.
    if (years > 10000 || years < -10000) throw std::out_of_range("date is outside 0001-01-01 .. 9999-12-31");
    return AddMonths(years * 12);
}

}  // namespace eng
