#pragma once
// A line through a list of points, in world space or the object's own space.
#include <vector>

#include "platform/render/mesh_renderer.h"

namespace eng {

class LineRenderer final : public Renderer {
    ENG_CLASS("eng.LineRenderer")

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return static_cast<int>(points_.size()); }
    // Growing keeps the existing points and adds zero ones; shrinking drops from the end.
    void SetPositionCount(int n) { points_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    void SetPosition(int i, Vector3 p) {
        if (i >= 0 && i < positionCount()) points_[static_cast<size_t>(i)] = p;
    }
    Vector3 GetPosition(int i) const {
        return (i >= 0 && i < positionCount()) ? points_[static_cast<size_t>(i)] : Vector3{};
    }
    void SetPositions(std::vector<Vector3> p) { points_ = std::move(p); }
    // Point i in world space, whichever space the line is kept in.
    Vector3 WorldPosition(int i) const {
        Vector3 p = GetPosition(i);
        return useWorldSpace ? p : transform().TransformPoint(p);
    }
    Bounds bounds() const override {
        Bounds b;
        if (!IsActiveAndEnabled()) return b;
        for (int i = 0; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
        return b;
    }

private:
    std::vector<Vector3> points_;
};

}  // namespace eng
