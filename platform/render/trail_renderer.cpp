/*
 * Keeps a list of timed positions, oldest first: LateUpdate drops expired points from the front
 * and adds new ones at the back.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/engine.h"

namespace eng {

void TrailRenderer::Awake() { points_.reserve(64); }

void TrailRenderer::LateUpdate() {
    double now = Time::GameTime();
    // Points are in time order, so the count stops at the first young one. This runs before the
    // emitting test, so a trail still fades once emission stops.
    size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].born > time) ++expired;
    if (expired) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
    if (!emitting) return;
    Vector3 p = transform().Position();
    if (points_.empty() || (p - points_.back().position).SqrMagnitude() >= minVertexDistance * minVertexDistance)
        points_.push_back({p, now});
}

Vector3 TrailRenderer::GetPosition(int i) const {
    return (i >= 0 && i < positionCount()) ? points_[static_cast<size_t>(i)].position : Vector3{};
}

Bounds TrailRenderer::bounds() const {
    Bounds b;
    if (!IsActiveAndEnabled()) return b;
    for (const Point& p : points_) b.Encapsulate(p.position);
    return b;
}

}  // namespace eng
