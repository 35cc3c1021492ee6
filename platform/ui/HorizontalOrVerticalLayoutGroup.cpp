/*
 * Lays children out in one line, using the same arithmetic for rows and columns. A first pass
 * collects sizes as (along, across) and their total, spare room is then shared out, and a second
 * pass walks a running position and calls Place. The axes are swapped on reading sizes and again
 * on placing.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* self = GetGameObject().GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*>& children = LayoutChildren();
    if (children.empty()) return;
    Rect r = self->GetRect();
    // Work in (along, across) and swap back at the end.
    const bool v = vertical_;
    const float inner[2] = {
        v ? r.height - padding.top - padding.bottom : r.width - padding.left - padding.right,
        v ? r.width - padding.left - padding.right : r.height - padding.top - padding.bottom};
    const bool controlAlong = v ? childControlHeight : childControlWidth;
    const bool controlAcross = v ? childControlWidth : childControlHeight;
    const bool expandAlong = v ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = v ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vector2>& sizes = sizes_;  // (along, across)
    sizes.clear();
    // Gaps lie only between children; the early return on an empty list keeps the count minus one
    // from wrapping.
    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        Vector2 pref = controlAlong || controlAcross ? PreferredSize(*c) : c->GetRect().Size();
        Vector2 cur = c->GetRect().Size();
        Vector2 s = v ? Vector2{controlAlong ? pref.y : cur.y, controlAcross ? pref.x : cur.x}
                      : Vector2{controlAlong ? pref.x : cur.x, controlAcross ? pref.y : cur.y};
        // Forced expansion across replaces the preferred size with the full inner size, but only
        // on a controlled axis.
        if (controlAcross && expandAcross) s.y = inner[1];
        sizes.push_back(s);
        total += s.x;
    }
    if (controlAlong && expandAlong && total < inner[0]) {
        // Two children of 100 with spacing 20 total 220; in a room of 300 each gains 40. Children
        // are not shrunk when the total is too large.
        float extra = (inner[0] - total) / static_cast<float>(children.size());
        for (Vector2& s : sizes) s.x += extra;
        total = inner[0];
    }
    Vector2 align = AlignmentFraction();
    float alongAlign = v ? align.y : align.x;
    float acrossAlign = v ? align.x : align.y;
    // An overfull line starts at the padding edge and runs out at the far end, whatever the
    // alignment.
    float pos = std::max(0.0f, inner[0] - total) * alongAlign;
    for (size_t i = 0; i < children.size(); ++i) {
        // Each child is aligned across the line by its own size.
        float across = (inner[1] - sizes[i].y) * acrossAlign;
        if (v)
            Place(*children[i], padding.left + across, padding.top + pos, sizes[i].y, sizes[i].x);
        else
            Place(*children[i], padding.left + pos, padding.top + across, sizes[i].x, sizes[i].y);
        pos += sizes[i].x + spacing;
    }
}

}  // namespace engine::ui
