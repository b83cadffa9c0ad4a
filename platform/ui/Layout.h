#pragma once
// Layouts of interface elements: a grid that places its active children in cells, and a layout
// element that asks for a preferred size of its own rectangle.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

// Lays out the object's active children, in order, left to right and top to bottom from the
// upper left corner of its rectangle, each sized to the cell. How many columns: the count with
// a fixed column count, enough for the children in the given rows with a fixed row count, and
// as many as fit the width when flexible. Layout runs in the late update, after scripts have
// changed the cell size in their update.
class GridLayoutGroup : public Component {
    ENG_CLASS("eng.GridLayoutGroup")

    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // The number of active children (the cells laid out).
    int ActiveCellCount() const;
    // Places the children now.
    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }
};

// A preferred width or height (below 0: none). The element's own rectangle takes the preferred
// sizes that are set, in the late update.
class LayoutElement : public Component {
    ENG_CLASS("eng.LayoutElement")

    float preferredWidth = -1;
    float preferredHeight = -1;

    void Apply();

protected:
    void LateUpdate() override { Apply(); }
};

}  // namespace eng
