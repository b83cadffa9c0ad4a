/*
 * Places a grid's active children by writing their rect sizes and positions, and applies preferred
 * sizes to an element's own rect. The count and the placing loop skip the same children, so cell
 * indices run without gaps.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace eng {

int GridLayoutGroup::ActiveCellCount() const {
    int n = 0;
    for (Transform* ch : gameObject()->transform().Children())
        if (ch->gameObject()->ActiveSelf() && !ch->gameObject()->IsDestroying()) ++n;
    return n;
}

void GridLayoutGroup::Arrange() {
    const int n = ActiveCellCount();
    if (n == 0) return;
    const Vector2 area = RectTransform::Of(gameObject())->sizeDelta;
    int columns = 1;
    const int k = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: columns = k; break;
        // Rounds up so the rows suffice: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
        case Constraint::FixedRowCount: columns = (n + k - 1) / k; break;
        case Constraint::Flexible: {
            float step = cellSize.x + spacing.x;
            // The last column needs no gap after it, hence the added spacing: width 320, cells
            // 100, spacing 10 give 330 / 110 = 3.
            columns = step > 0 ? static_cast<int>(std::floor((area.x + spacing.x) / step)) : n;
            columns = std::clamp(columns, 1, n);
            break;
        }
    }
    int i = 0;
    for (Transform* ch : gameObject()->transform().Children()) {
        GameObject* cell = ch->gameObject();
        if (!cell->ActiveSelf() || cell->IsDestroying()) continue;
        const int col = i % columns, row = i / columns;
        auto* r = RectTransform::Of(cell);
        r->sizeDelta = cellSize;
        // Positions are cell centres measured from the area's centre: with width 320 and cells 100
        // wide, column 0 sits at -160 + 50 = -110.
        r->anchoredPosition = {-area.x / 2 + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                               area.y / 2 - row * (cellSize.y + spacing.y) - cellSize.y / 2};
        ++i;
    }
}

void LayoutElement::Apply() {
    auto* r = RectTransform::Of(gameObject());
    if (preferredWidth >= 0) r->sizeDelta.x = preferredWidth;
    if (preferredHeight >= 0) r->sizeDelta.y = preferredHeight;
}

}  // namespace eng
