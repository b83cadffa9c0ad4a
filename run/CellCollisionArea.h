#pragma once
// An authored stretch of a cell that the runner should treat as solid: where it starts and ends
// along the cell and its sideways bounds. Kept as data on cell models; the run does not read it.
#include "platform/core/math.h"

namespace Vantrel::GameEngine {

class CellCollisionArea {
public:
    // 0 lies half a cell ahead of the cell's centre, 1 half a cell behind it
    float LengthStart = 0;
    float LengthEnd = 0;
    // sideways bounds in lane units of world x, mirrored: the edge lies at -lean
    float LeanStart = 0;
    float LeanEnd = 0;
    eng::Color color = eng::Color::White();  // the colour it was last drawn in
    bool Jumpable = false;
    bool Duckable = false;
};

}  // namespace Vantrel::GameEngine
