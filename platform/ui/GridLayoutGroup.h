#pragma once
// Children in cells of one size, filled row by row from the upper-left corner.

#include "platform/ui/LayoutGroup.h"

namespace engine::ui {

enum class GridConstraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup final : public LayoutGroup {
public:
    const char* TypeName() const override { return "GridLayoutGroup"; }

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    // Columns the current width gives (at least one).
    int ColumnCount(int childCount) const;
};

}  // namespace engine::ui
