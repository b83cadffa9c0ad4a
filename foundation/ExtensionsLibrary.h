#pragma once
// Small vector, colour, range, chance and curve helpers.
#include <span>

#include "platform/core/math.h"

namespace Vantrel::GameEngine {

class ExtensionsLibrary {
public:
    static eng::Vector2 WithX(eng::Vector2 v, float x) { return {x, v.y}; }
    static eng::Vector3 WithX(eng::Vector3 v, float x) { return {x, v.y, v.z}; }
    static eng::Vector3 WithY(eng::Vector3 v, float y) { return {v.x, y, v.z}; }
    static eng::Vector3 WithZ(eng::Vector3 v, float z) { return {v.x, v.y, z}; }
    static eng::Vector3 WithZ(eng::Vector2 v, float z) { return {v.x, v.y, z}; }
    static eng::Color WithA(eng::Color c, float a) { return {c.r, c.g, c.b, a}; }

    // Bounds included.
    template <class T>
    static bool IsBetween(T value, T min, T max) {
        return min <= value && value <= max;
    }
    // Bounds excluded.
    template <class T>
    static bool IsOutside(T value, T min, T max) {
        return value < min || value > max;
    }

    // True when a uniform draw from [0, 100] (both ends possible) is at most the percentage.
    static bool RandomChance(float percentage);

    // The point at t (clamped to 0..1) of the Bezier curve of the control points, by repeated
    // linear interpolation. No points: the origin.
    static eng::Vector3 Bezier(std::span<const eng::Vector3> points, float t);
};

}  // namespace Vantrel::GameEngine
