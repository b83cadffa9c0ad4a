#pragma once
// An axis-aligned box in world space. An empty box contains nothing, not even its centre:
// a switched-off collider reports one so that containment tests against it always fail.
#include "platform/core/math.h"

namespace eng {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis
    bool empty = true;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f), empty(false) {}
    static constexpr Bounds FromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    // Inclusive on every face.
    constexpr bool Contains(Vector3 p) const {
        if (empty) return false;
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        if (empty || o.empty) return false;
        Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // Grows the box to take in p (an empty box becomes the point).
    void Encapsulate(Vector3 p) {
        if (empty) {
            *this = Bounds(p, Vector3{});
            return;
        }
        Vector3 lo = Min(), hi = Max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = FromMinMax(lo, hi);
    }
};

}  // namespace eng
