/*
 * Pins down the random source: the exact sequence for a seed, restarting it, and the bounds of its
 * integer and float ranges. The seeds are fixed, so even the statistical checks give the same
 * result on every run. The static generator and a separate source must agree for the same seed.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

using eng::Random;
using eng::RandomSource;

namespace {

TEST(Random, SequenceIsFixedForASeed) {
    // mt19937 is fully specified and the range mapping is ours, so these values hold on
    // every platform. A change here breaks seeded replays and generated levels.
    RandomSource raw(42), mapped(42);
    const uint32_t first = raw.NextUInt();
    EXPECT_EQ(first, 1608637542u);
    EXPECT_EQ(mapped.Range(0, 10), static_cast<int>(first % 10));
    // Dropping 8 bits leaves 24, at most 16777215, so the result can reach exactly 1.
    EXPECT_EQ(mapped.Value(), static_cast<float>(raw.NextUInt() >> 8) / 16777215.0f);
    EXPECT_EQ(mapped.Range(-5, 5), -5 + static_cast<int>(raw.NextUInt() % 10));
    EXPECT_EQ(RandomSource(12345).NextUInt(), 3992670690u);
}

TEST(Random, InitStateRestartsTheSequence) {
    RandomSource r(7);
    const float first = r.Value();
    r.Range(0, 100);
    r.InitState(7);
    EXPECT_EQ(r.Value(), first);

    Random::InitState(99);
    const int x = Random::Range(0, 1000000);
    const float y = Random::Value();
    const float z = Random::Range(-1.0f, 1.0f);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), x);
    EXPECT_EQ(Random::Value(), y);
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), z);
    RandomSource same(99);
    EXPECT_EQ(same.Range(0, 1000000), x);
}

TEST(Random, IntRangeStaysInBoundsAndCoversIt) {
    RandomSource r(1);
    const struct {
        int lo, hi;
    } ranges[] = {{0, 3}, {-3, 2}, {10, 11}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 1, INT_MAX}};
    for (const auto& c : ranges) {
        std::vector<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            // The difference is taken in 64 bits because INT_MIN to INT_MAX overflows int. Only
            // spans up to 8 are checked for full coverage.
            if (static_cast<int64_t>(c.hi) - c.lo <= 8 && std::find(seen.begin(), seen.end(), v) == seen.end())
                seen.push_back(v);
        }
        if (static_cast<int64_t>(c.hi) - c.lo <= 8) {
            EXPECT_EQ(static_cast<int64_t>(seen.size()), int64_t{c.hi} - c.lo);
        }
    }
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, -5), 5);
}

TEST(Random, IntRangeIsUniform) {
    RandomSource r(2024);
    constexpr int kBuckets = 6, kDraws = 60000;
    int counts[kBuckets] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[r.Range(0, kBuckets)];
    for (int c : counts) EXPECT_NEAR(c, kDraws / kBuckets, 400);  // about 4 standard deviations
}

TEST(Random, FloatRangesStayWithinTheirEnds) {
    RandomSource r(3);
    // Both start outside 0 to 1, so the first draw replaces them.
    float lo = 2, hi = -1;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float w = r.Range(-2.5f, 7.5f);
        ASSERT_GE(w, -2.5f);
        ASSERT_LE(w, 7.5f);
        // Reversed float ends are allowed, unlike with integers, and still give values between
        // them.
        const float reversed = r.Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
