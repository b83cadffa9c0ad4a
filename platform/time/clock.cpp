/*
 * Supplies the current time through one replaceable global clock. Clock::Current reads an atomic
 * pointer without locking and falls back to a static SystemClock when it is null; SetCurrent
 * changes that pointer under a mutex and owns the clocks behind it. SystemClock reads the platform
 * clocks, while ManualClock keeps its own microsecond count and guards it with its mutex once
 * constructed.
 */
#include "platform/time/clock.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace eng {

namespace {

struct CurrentClock {
    std::mutex mutex;
    std::shared_ptr<Clock> installed;
    std::shared_ptr<Clock> retired;
    std::atomic<Clock*> active{nullptr};
};

CurrentClock& Slot() {
    static CurrentClock slot;
    return slot;
}

SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}

// Rounds toward negative infinity, where plain division truncates: -1 over 1000 gives -1, not 0,
// so times before 1970 keep a non-negative millisecond part.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

Clock& Clock::Current() {
    Clock* active = Slot().active.load(std::memory_order_acquire);
    return active ? *active : TheSystemClock();
}

void Clock::SetCurrent(std::shared_ptr<Clock> clock) {
    CurrentClock& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // The outgoing clock moves to retired before the pointer changes, so active still points at a
    // live object meanwhile; the reference to the clock retired by the previous swap is dropped
    // here.
    slot.retired = std::move(slot.installed);
    slot.installed = std::move(clock);
    slot.active.store(slot.installed.get(), std::memory_order_release);
}

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

DateTime SystemClock::UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return DateTime::FromMillis(ms, DateTimeKind::Utc);
}

DateTime SystemClock::LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(ms, 1000));
    std::tm local{};
    // If the conversion fails, the UTC reading is returned, marked as local.
    if (!localtime_r(&seconds, &local)) return DateTime::FromMillis(ms, DateTimeKind::Local);
    // A leap second reads as :60; the calendar type has no room for it.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second,
                    static_cast<int>(ms - FloorDiv(ms, 1000) * 1000), DateTimeKind::Local);
}

double SystemClock::RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

ManualClock::ManualClock(DateTime utcNow, int localOffsetMinutes)
    : utcMicros_(utcNow.Millis() * 1000), localOffsetMinutes_(localOffsetMinutes) {}

DateTime ManualClock::UtcNow() {
    std::lock_guard lock(mutex_);
    return DateTime::FromMillis(FloorDiv(utcMicros_, 1000), DateTimeKind::Utc);
}

DateTime ManualClock::LocalNow() {
    std::lock_guard lock(mutex_);
    // The offset can push a time near either end of the calendar out of range, and FromMillis then
    // throws.
    const int64_t ms = FloorDiv(utcMicros_, 1000) + static_cast<int64_t>(localOffsetMinutes_) * 60000;
    return DateTime::FromMillis(ms, DateTimeKind::Local);
}

double ManualClock::RealSeconds() {
    std::lock_guard lock(mutex_);
    return realSeconds_;
}

void ManualClock::SetUtcNow(DateTime utcNow) {
    std::lock_guard lock(mutex_);
    utcMicros_ = utcNow.Millis() * 1000;
}

void ManualClock::SetLocalOffsetMinutes(int minutes) {
    std::lock_guard lock(mutex_);
    localOffsetMinutes_ = minutes;
}

void ManualClock::Advance(double seconds) {
    // Written as a negation so that NaN, which fails every ordered comparison, is refused too.
    if (!(seconds >= 0) || !std::isfinite(seconds)) throw std::invalid_argument("a clock only advances forward");
    std::lock_guard lock(mutex_);
    // past the last date a DateTime can hold every UtcNow would throw: refuse the move instead
    const double left = static_cast<double>(DateTime::kMaxMillis * 1000 + 999 - utcMicros_) / 1e6;
    if (seconds > left) throw std::out_of_range("a clock cannot advance past 9999-12-31 23:59:59.999");
    // Three steps of 0.0004 s add 1200 microseconds, which UtcNow shows as 1 ms; rounding each
    // step to milliseconds would lose them all.
    utcMicros_ += std::llround(seconds * 1e6);
    realSeconds_ += seconds;
}

}  // namespace eng
