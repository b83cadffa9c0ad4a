/*
 * Draws 32-bit values from a Mersenne Twister and maps them to ints and floats. Each float costs
 * one draw, while an integer may cost several because unsuitable draws are thrown away. The static
 * Random functions forward to one shared source and hold its mutex for the whole call, redraws
 * included; a RandomSource used on its own takes no lock.
 */
#include "platform/core/random.h"

#include <mutex>

namespace eng {

namespace {

uint32_t EntropySeed() {
    std::random_device device;
    return device();
}

}  // namespace

RandomSource::RandomSource() : engine_(EntropySeed()) {}

RandomSource::RandomSource(uint32_t seed) : engine_(seed) {}

void RandomSource::InitState(uint32_t seed) { engine_.seed(seed); }

uint32_t RandomSource::NextUInt() { return static_cast<uint32_t>(engine_()); }

int RandomSource::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits: from INT_MIN to INT_MAX the span is 4294967295, which an int cannot
    // hold.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Draws past the largest multiple of span are redrawn so every value is equally likely.
    const uint64_t limit = (uint64_t{1} << 32) / span * span;
    uint64_t x;
    // With a span of 10 the limit is 4294967290, so the six draws from there up are redrawn.
    do {
        x = NextUInt();
    } while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
}

float RandomSource::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by the largest draw makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    const double t = Value();
    // Works in either direction: Range(5, 2) with t = 0.25 gives 5 - 3 * 0.25 = 4.25.
    const float r = static_cast<float>(static_cast<double>(minInclusive) +
                                       (static_cast<double>(maxInclusive) - minInclusive) * t);
    return r < lo ? lo : (r > hi ? hi : r);
}

namespace {

struct Shared {
    std::mutex mutex;
    RandomSource source;
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Shared& s = TheShared();
    std::lock_guard lock(s.mutex);
    s.source.InitState(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    Shared& s = TheShared();
    std::lock_guard lock(s.mutex);
    return s.source.Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    Shared& s = TheShared();
    std::lock_guard lock(s.mutex);
    return s.source.Range(minInclusive, maxInclusive);
}

float Random::Value() {
    Shared& s = TheShared();
    std::lock_guard lock(s.mutex);
    return s.source.Value();
}

}  // namespace eng
