/*
 * Composite format strings are checked against exact expected text, mostly through tables that
 * pair a format with a value and its result. The tests go from item syntax and padding to
 * malformed input, then to integers, floating-point values, dates and types that supply their own
 * ToString. Default number text is checked through both Format and ToStringInvariant, which must
 * agree. A failing table row in the integer and floating specifier tests prints its format and
 * value, so it can be found without a debugger.
 */
#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

using eng::Format;

namespace {

struct Case {
    const char* fmt;
    std::string expected;
};

TEST(Format, CompositeItems) {
    EXPECT_EQ(Format("{0} and {1}, {0} again", 1, "two"), "1 and two, 1 again");
    EXPECT_EQ(Format("{1}{0}", "a", "b"), "ba");
    // Doubled braces stand for one literal brace. The text reads as "{{", then the item {0}, then
    // "}}", which gives {5}, and the empty pair after it gives {}.
    EXPECT_EQ(Format("{{{0}}} {{}}", 5), "{5} {}");
    EXPECT_EQ(Format("no items"), "no items");
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}", true, false, 'x', std::string("str")), "True|False|x|str");
    // The cast makes the argument a const char*, where a bare nullptr would have a type of its
    // own. A null string formats as empty text.
    EXPECT_EQ(Format("{0}{1}", std::string_view("view"), static_cast<const char*>(nullptr)), "view");
}

TEST(Format, Alignment) {
    // A positive width pads on the left and a negative one on the right. A width shorter than the
    // text, as in {0,1}, never cuts it. The specifier is applied before the padding: D4 turns 42
    // into 0042, and width -7 then adds three spaces after it.
    const Case cases[] = {
        {"[{0,5}]", "[   42]"},
        {"[{0,-5}]", "[42   ]"},
        {"[{0,1}]", "[42]"},
        {"[{0, 6:N1}]", "[  42.0]"},
        {"[{0,-7:D4}]", "[0042   ]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, 42), c.expected) << c.fmt;
    // Width counts characters, not UTF-8 bytes.
    EXPECT_EQ(Format("[{0,-3}]", "\xC3\xA9"), "[\xC3\xA9  ]");
}

TEST(Format, MalformedFormatsThrow) {
    // Only one argument is passed, so {1} is out of range. A lone closing brace is as wrong as an
    // unclosed item, and a space before the index is refused although one before the width is
    // accepted.
    const char* bad[] = {"{1}", "{0", "{", "}", "a } b", "{a}", "{-1}", "{0,}", "{0,x}", "{0:N2", "{0:{}}", "{ 0}"};
    for (const char* f : bad) EXPECT_THROW(Format(f, 1), std::invalid_argument) << f;
    EXPECT_THROW(Format("{0:Q}", 1), std::invalid_argument);
    // D takes integers only, so a double is an error here and isn't rounded to fit.
    EXPECT_THROW(Format("{0:D2}", 1.5), std::invalid_argument);
}

TEST(Format, IntegerSpecifiers) {
    // Some custom patterns, traced. In #,##0,K the comma after the last digit divides by a
    // thousand, so 1234567 becomes 1234.567 and rounds to 1,235K. In 000-000 digits fill from the
    // right and the surplus goes in front, giving 1234-567. Sections split by semicolons serve
    // positive, negative and zero values; an empty negative section falls back to the first one
    // with a minus sign, so -5 gives -5.0.
    const struct {
        const char* fmt;
        // Every row passes a 64-bit value. The smallest one has no positive counterpart in this
        // type, so its digits can't be had by simply negating it.
        int64_t value;
        const char* expected;
    } cases[] = {
        {"{0}", -42, "-42"},
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:N0}", -1234567, "-1,234,567"},
        {"{0:N0}", 999, "999"},
        {"{0:N2}", 1234, "1,234.00"},
        {"{0:N}", 5, "5.00"},
        {"{0:F1}", 7, "7.0"},
        {"{0:F0}", -3, "-3"},
        {"{0:D2}", 5, "05"},
        {"{0:D2}", -5, "-05"},
        {"{0:D5}", 123, "00123"},
        {"{0:D}", 100, "100"},
        {"{0:P0}", 1, "100%"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:C}", 1234, "\xC2\xA3" "1,234.00"},
        {"{0:E2}", 12345, "1.23E+004"},
        {"{0:G2}", 12345, "1.2E+04"},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:#,##0}", 0, "0"},
        {"{0:00}", 7, "07"},
        {"{0:00}", 123, "123"},
        {"{0:0}", 5, "5"},
        {"{0:#}", 0, ""},
        {"{0:0.00}", 3, "3.00"},
        {"{0:#,##0,K}", 1234567, "1,235K"},
        {"{0:0%}", 3, "300%"},
        {"{0:000-000}", 1234567, "1234-567"},
        {"{0:'#'0}", 9, "#9"},
        {"{0:\\#0}", 9, "#9"},
        {"{0:0;(0);zero}", -5, "(5)"},
        {"{0:0;(0);zero}", 0, "zero"},
        {"{0:0;(0);zero}", 5, "5"},
        {"{0:0.0;;zero}", -5, "-5.0"},
        {"{0:N0}", std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << c.fmt << " " << c.value;

    // Each integer type keeps its own width for hex and its full unsigned range.
    EXPECT_EQ(Format("{0:X}", int32_t{-1}), "FFFFFFFF");
    // Four digits, not eight: the value must not be widened to int before its hex digits are
    // taken.
    EXPECT_EQ(Format("{0:X}", int16_t{-2}), "FFFE");
    EXPECT_EQ(Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    // uint8_t is a character type to the compiler, yet it must print as a number, while a plain
    // char prints as a character.
    EXPECT_EQ(Format("{0}", uint8_t{200}), "200");
}

TEST(Format, FloatingSpecifiers) {
    // Ties round away from zero, so 0.5 gives 1 and -0.5 gives -1. Rounding works on the decimal
    // digits as written, not on the exact binary value: 2.675 is stored slightly below that, and
    // still gives 2.68. A carry can add a digit and a separator, as when 999.5 becomes 1,000.
    const struct {
        const char* fmt;
        double value;
        const char* expected;
    } cases[] = {
        {"{0:N0}", 1234567.5, "1,234,568"},
        {"{0:N1}", 1234.25, "1,234.3"},
        {"{0:N2}", -1234.567, "-1,234.57"},
        {"{0:N2}", 0.005, "0.01"},
        {"{0:N0}", 0.5, "1"},
        {"{0:N0}", -0.5, "-1"},
        {"{0:N0}", 999.5, "1,000"},
        {"{0:F0}", 2.5, "3"},
        {"{0:F1}", 0.05, "0.1"},
        {"{0:F2}", 2.675, "2.68"},
        {"{0:F2}", 1.005, "1.01"},
        {"{0:F2}", 0.125, "0.13"},
        {"{0:F2}", 9.999, "10.00"},
        {"{0:F3}", 1e-7, "0.000"},
        {"{0:F1}", 1e21, "1000000000000000000000.0"},
        {"{0:F}", 3.14159, "3.14"},
        {"{0:P1}", 0.1234, "12.3%"},
        {"{0:E3}", -0.00012345, "-1.235E-004"},
        {"{0:e0}", 12345.0, "1e+004"},
        {"{0:G3}", 3.14159, "3.14"},
        {"{0:R}", 0.1, "0.1"},
        {"{0:0.00}", 1.005, "1.01"},
        {"{0:0.00}", 3.14159, "3.14"},
        {"{0:0.##}", 2.5, "2.5"},
        {"{0:0.##}", 2.0, "2"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:.00}", 1.5, "1.50"},
        {"{0:00.0}", 5.25, "05.3"},
        {"{0:#,##0.0}", 12345.67, "12,345.7"},
        {"{0:0.0%}", 0.256, "25.6%"},
        {"{0:0.00E+00}", 12345.0, "1.23E+04"},
        {"{0:0.0e0}", 0.00123, "1.2e-3"},
        {"{0:0.0;minus 0.0}", -2.25, "minus 2.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << c.fmt << " " << c.value;
}

TEST(Format, DefaultFloatingTextIsShortestRoundTrip) {
    // The text has just enough digits to read back as the same double, so 0.1 + 0.2 needs
    // seventeen. Plain notation holds up to 1e16 and down to 0.0001; one power of ten further, on
    // either side, the exponent form takes over. Negative zero keeps its sign.
    const struct {
        double value;
        const char* expected;
    } doubles[] = {
        {1.5, "1.5"},
        {2.0, "2"},
        {0.0, "0"},
        {-0.0, "-0"},
        {-60.0, "-60"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {1.5e300, "1.5E+300"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(Format("{0}", c.value), c.expected);
        EXPECT_EQ(eng::ToStringInvariant(c.value), c.expected);
    }
    // Floats switch to exponent form sooner than doubles: 1e9f already does, while a double of
    // 1e16 is still written out.
    const struct {
        float value;
        const char* expected;
    } floats[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e9f, "1E+09"},
        {2.5f, "2.5"},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(Format("{0}", c.value), c.expected);
        EXPECT_EQ(eng::ToStringInvariant(c.value), c.expected);
    }
    // A float keeps its own digits rather than those of the double it widens to.
    EXPECT_EQ(Format("{0:F2}", 2.675f), "2.68");
}

TEST(Format, DatesAndCustomTypes) {
    const eng::DateTime when(2024, 3, 7, 9, 5, 3, 40);
    // The default form puts the day before the month, so this is 7 March. A custom d leaves the
    // day unpadded, while HH and mm pad to two digits.
    EXPECT_EQ(Format("{0}", when), "07/03/2024 09:05:03");
    EXPECT_EQ(Format("{0:d MMM yyyy, HH:mm}", when), "7 Mar 2024, 09:05");
    EXPECT_EQ(Format("{0:dddd}", when), "Thursday");

    // Any type with a const ToString member can be an argument, even one local to a function. Its
    // text is padded like any other: five letters in a width of six get one space.
    struct Named {
        std::string ToString() const { return "named"; }
    };
    EXPECT_EQ(Format("<{0,-6}>", Named{}), "<named >");
}

TEST(Format, CaseConversionIsAsciiOnly) {
    EXPECT_EQ(eng::ToUpperInvariant("straße iI"), "STRAßE II");
    EXPECT_EQ(eng::ToLowerInvariant("ÀBC Ii"), "Àbc ii");
}

}  // namespace
