#pragma once
// Sizes a grid's cells so that its active cells fill its rectangle, whenever the rectangle or
// the number of cells changes.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class GridLayoutGroup;
class RectTransform;
}

class GridFit : public eng::Component {
    ENG_CLASS("GridFit")

    eng::GridLayoutGroup* grid = nullptr;       // none: the grid on this object
    eng::RectTransform* rectTransform = nullptr;  // none: this object's
    int gridActiveChildren = 0;
    eng::Vector2 size{0, 0};
    eng::Vector2 cellSize{0, 0};

    void Fit();

protected:
    void Update() override { Fit(); }
};
