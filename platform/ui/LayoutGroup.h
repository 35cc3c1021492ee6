#pragma once
// Base of the layout groups: they place their active children (those without ignoreLayout)
// inside their own rectangle less the padding. Children are anchored at the group's upper-left
// corner. Layouts are rebuilt, parents before children, by RebuildLayouts(), which the event
// system runs before it hits anything and the renderer before it draws. Any component that must
// resize things in that pass (content that grows with its rows) can derive from LayoutGroup.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;

protected:
    // The children to place, in sibling order (storage reused between passes).
    const std::vector<RectTransform*>& LayoutChildren();
    // Puts a child's upper-left corner at (x, y) below and right of the group's upper-left
    // corner, with the given size.
    static void Place(RectTransform& child, float x, float y, float width, float height);
    // Preferred size of a child: its LayoutElement, else its text, else its current size.
    static Vector2 PreferredSize(const RectTransform& child);
    // Alignment as fractions: (0, 0) upper-left, (1, 1) lower-right.
    Vector2 AlignmentFraction() const;

private:
    std::vector<RectTransform*> children_;
};

// Runs every active layout group in the loaded scenes, outer groups first.
void RebuildLayouts();

}  // namespace engine::ui
