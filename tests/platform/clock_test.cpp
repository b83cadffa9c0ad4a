/*
 * Tests the system clock against the operating system, the manual clock against exact dates, and
 * the global slot that holds the current clock. A clock gives a date, in UTC or local form, and a
 * separate count of real seconds. Advance on a manual clock moves both, while setting the date or
 * the local offset leaves the real seconds alone.
 */
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>
#include <vector>

using eng::Clock;
using eng::DateTime;
using eng::DateTimeKind;
using eng::ManualClock;

namespace {

TEST(Clock, SystemClockAgreesWithTheOperatingSystem) {
    eng::SystemClock clock;
    const int64_t before = static_cast<int64_t>(std::time(nullptr)) * 1000;
    const DateTime utc = clock.UtcNow();
    // std::time cuts to whole seconds, so the upper bound needs one more: at 100.7 s it gives 100,
    // and only 101000 ms covers a reading of 100700.
    const int64_t after = static_cast<int64_t>(std::time(nullptr)) * 1000 + 1000;
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_GE(utc.Millis(), before);
    EXPECT_LE(utc.Millis(), after);

    const DateTime local = clock.LocalNow();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const int64_t offsetMs = static_cast<int64_t>(tm.tm_gmtoff) * 1000;
    // tm_gmtoff is in seconds east of UTC. The two readings are taken one after the other, and the
    // 2 s tolerance covers the delay.
    EXPECT_NEAR(static_cast<double>(local.Millis() - utc.Millis()), static_cast<double>(offsetMs), 2000.0);

    const double r0 = clock.RealSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double r1 = clock.RealSeconds();
    EXPECT_GE(r0, 0.0);
    // Only a lower bound, since a busy machine can stretch the sleep by any amount.
    EXPECT_GE(r1 - r0, 0.015);
}

TEST(Clock, ManualClockMovesOnlyWhenTold) {
    ManualClock clock(DateTime(2024, 6, 1, 23, 59, 0, DateTimeKind::Utc), 90);
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 6, 1, 23, 59, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    // 23:59 UTC plus the 90 minute offset falls on the next day.
    EXPECT_EQ(clock.LocalNow(), DateTime(2024, 6, 2, 1, 29, 0));
    EXPECT_EQ(clock.LocalNow().Kind(), DateTimeKind::Local);
    EXPECT_EQ(clock.RealSeconds(), 0.0);

    clock.Advance(61.5);
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 6, 2, 0, 0, 1, 500));
    EXPECT_EQ(clock.LocalNow(), DateTime(2024, 6, 2, 1, 30, 1, 500));
    EXPECT_DOUBLE_EQ(clock.RealSeconds(), 61.5);

    // Many small steps add up without losing time to rounding.
    for (int i = 0; i < 1000; ++i) clock.Advance(0.0004);
    // Each step is 0.4 ms, less than the millisecond a date can hold. The clock has to carry the
    // fractions for 1000 steps to add 400 ms to the 1.500 s.
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 6, 2, 0, 0, 1, 900));

    // A wall-clock jump leaves real time alone.
    clock.SetUtcNow(DateTime(2030, 1, 1, DateTimeKind::Utc));
    clock.SetLocalOffsetMinutes(-300);
    EXPECT_EQ(clock.LocalNow(), DateTime(2029, 12, 31, 19, 0, 0));
    EXPECT_NEAR(clock.RealSeconds(), 61.9, 1e-9);
    EXPECT_THROW(clock.Advance(-1), std::invalid_argument);
}

TEST(Clock, ManualClockRefusesToAdvancePastTheLastDate) {
    ManualClock clock(DateTime(9999, 12, 31, 23, 59, 0, DateTimeKind::Utc));
    EXPECT_THROW(clock.Advance(61), std::out_of_range);
    // This many seconds does not fit a 64-bit millisecond count, so the range has to be checked
    // before any conversion to an integer.
    EXPECT_THROW(clock.Advance(1e300), std::out_of_range);
    EXPECT_EQ(clock.UtcNow(), DateTime(9999, 12, 31, 23, 59, 0)) << "a refused move leaves the clock alone";
    EXPECT_EQ(clock.RealSeconds(), 0.0);
    // Lands exactly on 23:59:59.999, the last value allowed, so one more millisecond is refused.
    clock.Advance(59.999);
    EXPECT_EQ(clock.UtcNow(), DateTime::MaxValue());
    EXPECT_THROW(clock.Advance(0.001), std::out_of_range);
}

TEST(Clock, ManualClockIsThreadSafe) {
    ManualClock clock(DateTime(2024, 1, 1, DateTimeKind::Utc));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                clock.Advance(0.001);
                (void)clock.LocalNow();
            }
        });
    for (auto& t : threads) t.join();
    // 4 threads * 1000 steps * 1 ms make 4 s. An update lost between threads would leave the date
    // short.
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 1, 1, 0, 0, 4));
    EXPECT_NEAR(clock.RealSeconds(), 4.0, 1e-9);
}

TEST(Clock, CurrentCanBeSwappedAndRestored) {
    auto manual = std::make_shared<ManualClock>(DateTime(2001, 2, 3, DateTimeKind::Utc));
    Clock::SetCurrent(manual);
    EXPECT_EQ(&Clock::Current(), manual.get());
    EXPECT_EQ(Clock::Current().UtcNow(), DateTime(2001, 2, 3));
    // Null puts the system clock back; otherwise later code in this process would go on reading
    // the year 2001.
    Clock::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<eng::SystemClock*>(&Clock::Current()), nullptr);
    EXPECT_GT(Clock::Current().UtcNow().Year(), 2020);
}

}  // namespace
