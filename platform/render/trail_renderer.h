#pragma once
// A trail behind a moving object: while emitting, the object's position is recorded each frame
// it has moved far enough, and points older than `time` seconds fall away. Ending a trail
// (Clear) drops its points at once. The windowed host draws the points as a ribbon facing the
// camera, from the end width and colour at the oldest point to the start ones at the object.
#include <memory>
#include <vector>

#include "platform/render/mesh_renderer.h"

namespace eng {

class TrailRenderer final : public Renderer {
    ENG_CLASS("eng.TrailRenderer")

    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.25f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int i) const;
    Bounds bounds() const override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;
};

}  // namespace eng
