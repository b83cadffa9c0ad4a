#include "platform/text/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(Parse, IntegersAcceptSignAndBlanks) {
    const struct {
        const char* text;
        int expected;
    } good[] = {
        {"0", 0}, {"42", 42}, {"+7", 7}, {"-7", -7}, {" \t12\n", 12}, {"007", 7}, {"-0", 0},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const auto& c : good) {
        int v = -99;
        EXPECT_TRUE(eng::TryParseInt(c.text, v)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
}

TEST(Parse, IntegersRejectAnythingElse) {
    const char* bad[] = {"", "   ", "+", "-", "1,000", "1.0", "1e3", "12a", "a12", "- 1", "+-1", "0x10",
                         "2147483648", "-2147483649", "99999999999999999999", "1 2"};
    for (const char* text : bad) {
        int v = 5;
        EXPECT_FALSE(eng::TryParseInt(text, v)) << text;
        EXPECT_EQ(v, 5) << "output changed on failure: " << text;
    }
}

TEST(Parse, Int64Range) {
    int64_t v = 0;
    EXPECT_TRUE(eng::TryParseInt64("9223372036854775807", v));
    EXPECT_EQ(v, std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(eng::TryParseInt64("-9223372036854775808", v));
    EXPECT_EQ(v, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(eng::TryParseInt64("9223372036854775808", v));
    EXPECT_TRUE(eng::TryParseInt64("3000000000", v));
    EXPECT_EQ(v, 3000000000);
}

TEST(Parse, FloatingPointAccepts) {
    const struct {
        const char* text;
        double expected;
    } good[] = {
        {"1.5", 1.5}, {"-2.25", -2.25}, {"+3", 3}, {" 0.1 ", 0.1}, {".5", 0.5}, {"5.", 5},
        {"1e3", 1000}, {"1.5E-2", 0.015}, {"-4e+1", -40}, {"1e-400", 0}, {"0", 0},
    };
    for (const auto& c : good) {
        double d = -1;
        EXPECT_TRUE(eng::TryParseDouble(c.text, d)) << c.text;
        EXPECT_EQ(d, c.expected) << c.text;
        float f = -1;
        EXPECT_TRUE(eng::TryParseFloat(c.text, f)) << c.text;
        EXPECT_EQ(f, static_cast<float>(c.expected)) << c.text;
    }
    // Floats are read directly, not through a double (which could round twice).
    float f = 0;
    ASSERT_TRUE(eng::TryParseFloat("1.00000005960464477539062500001", f));
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
}

TEST(Parse, FloatingPointRejects) {
    const char* bad[] = {"", " ", ".", "-", "+.", "1,5", "1,000", "1,000.5", "nan", "NaN", "inf", "-Infinity",
                         "1e", "1e+", "e5", "1.2.3", "0x1p3", "1f", "1 .5", "--1", "1e400", "-1e400"};
    for (const char* text : bad) {
        double d = 7;
        EXPECT_FALSE(eng::TryParseDouble(text, d)) << text;
        EXPECT_EQ(d, 7) << text;
        float f = 7;
        EXPECT_FALSE(eng::TryParseFloat(text, f)) << text;
    }
    float f = 0;
    EXPECT_FALSE(eng::TryParseFloat("1e39", f));  // fits a double, not a float
}

}  // namespace
