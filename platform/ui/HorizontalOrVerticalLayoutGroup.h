#pragma once
// Children in one row or one column, in sibling order.

#include <vector>

#include "platform/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // With control, children get their preferred size along that axis (the full size across
    // it when also forced to expand); with force-expand along the row, the room left over is
    // shared equally between controlled children.
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    std::vector<Vector2> sizes_;
};

}  // namespace engine::ui
