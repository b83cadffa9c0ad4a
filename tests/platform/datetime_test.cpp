/*
 * Pins down the arithmetic of DateTime and TimeSpan. A DateTime is a signed count of milliseconds
 * from 1 January 1970 plus a Kind, and the calendar fields are checked in both directions against
 * that count. Comparison ignores Kind, so Kind is tested in separate checks. Results outside the
 * years 1 to 9999 have to throw.
 */
#include "platform/time/datetime.h"

#include <gtest/gtest.h>

#include <stdexcept>

using eng::DateTime;
using eng::DateTimeKind;
using eng::TimeSpan;

namespace {

TEST(DateTime, CalendarFieldsAcrossTheRange) {
    // Weekdays count from Sunday as 0, days of the year from 1. 1 March 1900 is day 60 because
    // 1900 was not a leap year (31 + 28 + 1), and 29 February 2000 is day 60 as well (31 + 29).
    // The count -1 must give the last millisecond of 1969, so the split into days has to round
    // down, not toward zero.
    const struct {
        int y, mo, d, h, mi, s, ms;
        int64_t millis;
        int dayOfWeek, dayOfYear;
    } cases[] = {
        {1970, 1, 1, 0, 0, 0, 0, 0, 4, 1},
        {1969, 12, 31, 23, 59, 59, 999, -1, 3, 365},
        {2000, 2, 29, 12, 30, 15, 250, 951827415250, 2, 60},
        {2024, 12, 31, 0, 0, 0, 0, 1735603200000, 2, 366},
        {1900, 3, 1, 0, 0, 0, 0, -2203891200000, 4, 60},
        {1, 1, 1, 0, 0, 0, 0, DateTime::kMinMillis, 1, 1},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::kMaxMillis, 5, 365},
    };
    for (const auto& c : cases) {
        const DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Utc);
        EXPECT_EQ(t.Millis(), c.millis) << c.y;
        const DateTime back = DateTime::FromMillis(c.millis);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.Millisecond(), c.ms);
        EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek) << c.y;
        EXPECT_EQ(back.DayOfYear(), c.dayOfYear) << c.y;
    }
    EXPECT_EQ(DateTime(), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
}

TEST(DateTime, EveryDayRoundTripsThroughItsFields) {
    // Walks 1600..2400 a day at a time, covering every leap-year rule.
    DateTime t(1600, 1, 1);
    // Starts from the code's own answer and then steps by one modulo 7, so the loop proves that
    // weekdays follow on without a break. The table above fixes their absolute values.
    int expectedDow = t.DayOfWeek();
    while (t.Year() < 2400) {
        const DateTime rebuilt(t.Year(), t.Month(), t.Day());
        ASSERT_EQ(rebuilt, t);
        ASSERT_EQ(t.DayOfWeek(), expectedDow);
        const DateTime next = t.AddDays(1);
        // Holds both ways: the next day is a 1st exactly when t is the last day of its month by
        // DaysInMonth.
        ASSERT_EQ(next.Day() == 1, t.Day() == DateTime::DaysInMonth(t.Year(), t.Month()));
        expectedDow = (expectedDow + 1) % 7;
        t = next;
    }
}

// Fields out of range are refused, not carried over, so hour 24 does not turn into the next day.
TEST(DateTime, RejectsInvalidComponentsAndOverflow) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddMilliseconds(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), std::out_of_range);
    EXPECT_THROW(DateTime::FromMillis(DateTime::kMaxMillis + 1), std::out_of_range);
}

TEST(DateTime, ArithmeticKeepsKind) {
    const DateTime t(2024, 1, 31, 22, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(t.AddHours(3), DateTime(2024, 2, 1, 1, 0, 0));
    EXPECT_EQ(t.AddMinutes(-90.5), DateTime(2024, 1, 31, 20, 29, 30));
    EXPECT_EQ(t.AddSeconds(0.0015).Millisecond(), 2);  // rounds to the nearest millisecond
    EXPECT_EQ(t.AddDays(-0.5), DateTime(2024, 1, 31, 10, 0, 0));
    // February has no day 31, so the day is cut to the 29th. Thirteen months back crosses two year
    // ends and keeps the 31st, which December has.
    EXPECT_EQ(t.AddMonths(1), DateTime(2024, 2, 29, 22, 0, 0));
    EXPECT_EQ(t.AddMonths(-13), DateTime(2022, 12, 31, 22, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(t.AddHours(5).Kind(), DateTimeKind::Local);
    EXPECT_EQ(t.Date(), DateTime(2024, 1, 31));
    EXPECT_EQ(t.Date().Kind(), DateTimeKind::Local);
    // The count is negative before 1970. Cutting off the time by rounding toward zero would give 6
    // May here.
    EXPECT_EQ(DateTime(1960, 5, 5, 13, 0, 0).Date(), DateTime(1960, 5, 5));
    EXPECT_EQ(t + TimeSpan(1, 2, 0, 0), DateTime(2024, 2, 2, 0, 0, 0));
    EXPECT_EQ(t - TimeSpan(0, 22, 0, 0), DateTime(2024, 1, 31));
}

// No time zone conversion takes place: midnight UTC equals midnight local, whatever the offset
// between them.
TEST(DateTime, ComparisonIgnoresKind) {
    const DateTime utc(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local(2024, 5, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, utc.AddMilliseconds(1));
    EXPECT_GT(utc, DateTime::MinValue());
    EXPECT_LE(utc, local);
}

TEST(TimeSpan, TotalsAndComponentsTruncateTowardZero) {
    const TimeSpan span = DateTime(2024, 1, 3, 6, 30, 15, 500) - DateTime(2024, 1, 1);
    EXPECT_EQ(span.Days(), 2);
    EXPECT_EQ(span.Hours(), 6);
    EXPECT_EQ(span.Minutes(), 30);
    EXPECT_EQ(span.Seconds(), 15);
    EXPECT_EQ(span.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 2 + (6 * 3600 + 30 * 60 + 15.5) / 86400.0);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 54.50430555555556);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 3270.2583333333334);
    // 172800 s for the two days, 21600 for six hours, 1800 for thirty minutes and 15.5 more. The
    // other totals are this same number in larger units.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 196215.5);

    // -1.5 hours splits into -1 hour and -30 minutes: each part carries the sign, so the parts
    // still add up to the whole.
    const TimeSpan negative = -TimeSpan::FromHours(1.5);
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Minutes(), -30);
    EXPECT_EQ(negative.Days(), 0);
    EXPECT_DOUBLE_EQ(negative.TotalMinutes(), -90);
    EXPECT_EQ(negative.Duration(), TimeSpan::FromMinutes(90));
    EXPECT_EQ(TimeSpan::FromSeconds(1.0004).ms, 1000);
    // -1000.5 ms lies halfway and goes away from zero, to -1001, while the 1000.4 ms above goes to
    // the nearest, 1000.
    EXPECT_EQ(TimeSpan::FromSeconds(-1.0005).ms, -1001);
    EXPECT_EQ(TimeSpan::FromSeconds(10) * 1.5, TimeSpan::FromSeconds(15));
}

}  // namespace
