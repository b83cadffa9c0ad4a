/*
 * Tests the conversion between DateTime and text in both directions. Formatting takes a one-letter
 * standard format or a custom pattern and throws on an unknown letter. Parsing accepts day-first
 * text, reports failure through its return value and writes the date to an out parameter.
 */
#include "platform/text/datetime_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

using eng::DateTime;
using eng::DateTimeKind;

namespace {

TEST(DateTimeText, DefaultIsDayFirstWith24HourClock) {
    EXPECT_EQ(eng::DateTimeToString(DateTime(2024, 3, 7, 21, 5, 9)), "07/03/2024 21:05:09");
    EXPECT_EQ(eng::DateTimeToString(DateTime(1, 1, 1)), "01/01/0001 00:00:00");
}

TEST(DateTimeText, Patterns) {
    // The 67 ms show that ff cuts .067 to 06 and does not round it to 07, and the Utc kind gives
    // the Z of the o format. A lone letter picks a standard format, so the plain day number needs
    // the percent sign in front of its d.
    const DateTime t(2023, 12, 31, 13, 4, 5, 67, DateTimeKind::Utc);
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"d", "31/12/2023"},
        {"D", "Sunday, 31 December 2023"},
        {"t", "13:04"},
        {"T", "13:04:05"},
        {"s", "2023-12-31T13:04:05"},
        {"o", "2023-12-31T13:04:05.067Z"},
        {"ddd d/M/yy h:mm tt", "Sun 31/12/23 1:04 pm"},
        {"HH'h' mm\\m", "13h 04m"},
        {"ss.ff", "05.06"},
        {"ss.FFF", "05.067"},
        {"%d", "31"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::DateTimeToString(t, c.format), c.expected) << c.format;
    // With zero milliseconds FFF prints nothing, and the point before it goes too.
    EXPECT_EQ(eng::DateTimeToString(DateTime(2023, 1, 1, 0, 0, 5), "ss.FFF"), "05");
    EXPECT_THROW(eng::DateTimeToString(t, "Q"), std::invalid_argument);
}

TEST(DateTimeText, ParseAcceptsDefaultFormAndShortForms) {
    const struct {
        const char* text;
        DateTime expected;
    } good[] = {
        {"07/03/2024 21:05:09", DateTime(2024, 3, 7, 21, 5, 9)},
        {"7/3/2024 9:05:09", DateTime(2024, 3, 7, 9, 5, 9)},
        {"07/03/2024", DateTime(2024, 3, 7)},
        {"29/02/2024 23:59", DateTime(2024, 2, 29, 23, 59, 0)},
        {"  01/01/0001 00:00:00 ", DateTime(1, 1, 1)},
        {"31/12/9999 23:59:59", DateTime(9999, 12, 31, 23, 59, 59)},
    };
    for (const auto& c : good) {
        DateTime out;
        ASSERT_TRUE(eng::TryParseDateTime(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
        // The text names no zone, so Kind stays Unspecified unless the caller passes one, as
        // below.
        EXPECT_EQ(out.Kind(), DateTimeKind::Unspecified);
    }
    DateTime utc;
    ASSERT_TRUE(eng::TryParseDateTime("01/02/2020 10:00:00", utc, DateTimeKind::Utc));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
}

TEST(DateTimeText, ParseRejects) {
    // Day and month take one or two digits, the year exactly four, an hour needs its minutes, and
    // only spaces may follow. Dates that do not exist, hour 24 and second 61 fail as well.
    const char* bad[] = {"", "   ", "31/02/2024", "29/02/2023", "00/01/2024", "01/13/2024", "01/01/24",
                         "01/01/2024 24:00:00", "01/01/2024 10:60", "01/01/2024 10:00:61", "01/01/2024x",
                         "01/01/2024 10:00:00 extra", "01-01-2024", "2024/01/01", "1/1/02024", "01/01/2024 10",
                         "01/01/2024 10:00:", "001/01/2024"};
    for (const char* text : bad) {
        // A known date that must survive the call: a failed parse may not leave part of a result
        // in out.
        DateTime out(2000, 1, 1);
        EXPECT_FALSE(eng::TryParseDateTime(text, out)) << text;
        EXPECT_EQ(out, DateTime(2000, 1, 1)) << text;
    }
}

TEST(DateTimeText, RoundTrips) {
    // Has no milliseconds, because the default text stops at seconds and would lose them.
    const DateTime t(1987, 6, 5, 4, 3, 2);
    DateTime back;
    ASSERT_TRUE(eng::TryParseDateTime(eng::DateTimeToString(t), back));
    EXPECT_EQ(back, t);
}

}  // namespace
