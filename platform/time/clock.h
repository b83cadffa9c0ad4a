#pragma once
// Where the game reads the time of day and the elapsed real time. Everything that
// depends on wall-clock time (daily rewards, timers that survive a restart) asks
// Clock::Current(), so tests and tools can swap in a ManualClock.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/time/datetime.h"

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;

    virtual DateTime UtcNow() = 0;
    virtual DateTime LocalNow() = 0;
    // Monotonic seconds since the clock was created; never jumps when the device clock is changed.
    virtual double RealSeconds() = 0;

    // The system clock unless SetCurrent installed another.
    static Clock& Current();
    // nullptr restores the system clock. The clock being replaced is kept alive until the
    // next swap, so a thread that fetched it just before can finish its call.
    static void SetCurrent(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    SystemClock();
    DateTime UtcNow() override;
    DateTime LocalNow() override;
    double RealSeconds() override;

private:
    std::chrono::steady_clock::time_point start_;
};

// A clock that only moves when told to. Thread-safe.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime utcNow = DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc),
                         int localOffsetMinutes = 0);

    DateTime UtcNow() override;
    DateTime LocalNow() override;
    double RealSeconds() override;

    // Jumps the wall clock (as when the player changes the device time); real time is untouched.
    void SetUtcNow(DateTime utcNow);
    void SetLocalOffsetMinutes(int minutes);
    // Moves wall-clock and real time forward together. seconds must not be negative
    // (std::invalid_argument) nor take the clock past the last date a DateTime holds
    // (std::out_of_range; the clock stays where it was).
    void Advance(double seconds);

private:
    std::mutex mutex_;
    int64_t utcMicros_;  // finer than DateTime so many small steps add up exactly
    int localOffsetMinutes_;
    double realSeconds_ = 0;
};

}  // namespace eng
