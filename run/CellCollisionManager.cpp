/*
 * Clamps the cell's areas and draws each as a box: two opposite corners are laid out in unrotated
 * axes around the cell's centre, then turned about it so the outline follows a rotated cell.
 */
#include "run/CellCollisionManager.h"

#include <algorithm>

#include "platform/render/line_drawing.h"

namespace Vantrel::GameEngine {

void CellCollisionManager::ForceConstraints() {
    for (CellCollisionArea& a : CollisionAreas) {
        a.LengthStart = std::clamp(a.LengthStart, 0.0f, 1.0f);
        a.LengthEnd = std::clamp(a.LengthEnd, 0.0f, 1.0f);
        a.LeanStart = std::clamp(a.LeanStart, -1.5f, 1.5f);
        a.LeanEnd = std::clamp(a.LeanEnd, -1.5f, 1.5f);
    }
}

eng::Vector3 CellCollisionManager::RotateAroundPoint(eng::Vector3 point, eng::Vector3 pivot, eng::Quaternion rotation) {
    return pivot + rotation * (point - pivot);
}

void CellCollisionManager::DrawAreas() {
    // The clamp writes back into the stored areas, so drawing changes out-of-range data.
    ForceConstraints();
    const eng::Vector3 m = transform().Position();
    const eng::Quaternion r = transform().Rotation();
    const eng::Color yellow{1, 1, 0, 1};
    for (CellCollisionArea& a : CollisionAreas) {
        // A LengthStart of 0.25 lands 9.9975 ahead of the centre in z.
        const eng::Vector3 from{m.x - a.LeanStart, m.y, m.z + eng::mathf::Lerp(kHalfCell, -kHalfCell, a.LengthStart)};
        const eng::Vector3 to{m.x - a.LeanEnd, m.y + kAreaHeight, m.z + eng::mathf::Lerp(kHalfCell, -kHalfCell, a.LengthEnd)};
        a.color = yellow;
        eng::LineDrawing::WireBox(RotateAroundPoint(from, m, r), RotateAroundPoint(to, m, r), a.color);
    }
}

}  // namespace Vantrel::GameEngine
