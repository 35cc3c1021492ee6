/*
 * Places children in equal cells, left to right and then down. SetLayout asks ColumnCount for the
 * columns, derives the rows, aligns the whole block inside the padding and hands each cell to
 * Place.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

int GridLayoutGroup::ColumnCount(int childCount) const {
    int n = std::max(1, childCount);
    if (constraint == GridConstraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up so the rows suffice: 7 children in 3 rows need 3 columns.
        return (n + rows - 1) / rows;
    }
    RectTransform* self = GetGameObject().GetComponent<RectTransform>();
    float width = (self ? self->Width() : 0) - padding.left - padding.right;
    float step = cellSize.x + spacing.x;
    // N cells have N - 1 gaps, so one spacing is added before dividing: width 320, cells 100 and
    // spacing 10 give 330 / 110 = 3. The small addend absorbs float error at an exact fit, and a
    // step of zero or less gives one column.
    int fit = step > 0 ? static_cast<int>(std::floor((width + spacing.x + 0.001f) / step)) : 1;
    return std::clamp(fit, 1, n);
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = GetGameObject().GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*>& children = LayoutChildren();
    if (children.empty()) return;
    int count = static_cast<int>(children.size());
    int columns = ColumnCount(count);
    int rows = (count + columns - 1) / columns;
    // With fewer children than columns, the block is aligned by the columns really filled.
    int usedColumns = std::min(columns, count);
    Rect r = self->GetRect();
    float blockW = static_cast<float>(usedColumns) * cellSize.x +
                   static_cast<float>(usedColumns - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    Vector2 align = AlignmentFraction();
    // A block wider than the room leaves a negative remainder, so when centred it spills over both
    // sides equally.
    float x0 = padding.left + (r.width - padding.left - padding.right - blockW) * align.x;
    float y0 = padding.top + (r.height - padding.top - padding.bottom - blockH) * align.y;
    for (int i = 0; i < count; ++i) {
        int col = i % columns, row = i / columns;
        Place(*children[static_cast<size_t>(i)],
              x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace engine::ui
