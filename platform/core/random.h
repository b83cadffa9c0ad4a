#pragma once
// Seedable random numbers whose sequence for a given seed is the same on every
// platform and standard library: std::mt19937 is fully specified, and the mapping
// to ranges is done here rather than by the library's distributions.
#include <cstdint>
#include <random>

namespace eng {

class RandomSource {
public:
    RandomSource();  // seeded from the system's entropy source
    explicit RandomSource(uint32_t seed);

    void InitState(uint32_t seed);
    uint32_t NextUInt();
    // Uniform over [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform over [min, max], both ends reachable. Arguments in either order.
    float Range(float minInclusive, float maxInclusive);
    // Uniform over [0, 1], both ends reachable.
    float Value();

private:
    std::mt19937 engine_;
};

// The game-wide stream. Thread-safe; seeded from the system's entropy source until
// InitState is called.
class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
};

}  // namespace eng
