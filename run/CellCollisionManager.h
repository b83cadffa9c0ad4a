#pragma once
// The collision areas of a cell model, and their outline: a yellow box per area, drawn after the
// frame while ShowGizmos is set. There is no scene view to switch it from, so a developer (or a
// test) sets the flag in code to see the areas in the window.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "run/CellCollisionArea.h"

namespace Vantrel::GameEngine {

class CellCollisionManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.CellCollisionManager")

    static constexpr float kHalfCell = 19.995f;
    static constexpr float kAreaHeight = 0.6f;
    static inline bool ShowGizmos = false;

    std::vector<CellCollisionArea> CollisionAreas;

    // Keeps every area inside the cell: lengths in [0, 1], leans in [-1.5, 1.5].
    void ForceConstraints();
    // The point turned by the rotation about the pivot.
    static eng::Vector3 RotateAroundPoint(eng::Vector3 point, eng::Vector3 pivot, eng::Quaternion rotation);
    // Clamps the areas and outlines each one (12 edges) in yellow.
    void DrawAreas();

protected:
    void OnPostRender() override {
        if (ShowGizmos) DrawAreas();
    }
};

}  // namespace Vantrel::GameEngine
