/*
 * Supplies what the concrete groups share, which is picking children, sizing and placing them, and
 * runs the layout pass. The pass starts at the root canvases and goes down, since a group's own
 * rectangle must be settled before it places its children.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

// The returned list is this group's own storage, and the next call overwrites it.
const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() {
    std::vector<RectTransform*>& out = children_;
    out.clear();
    for (Transform* t : GetTransform().Children()) {
        GameObject& g = t->GetGameObject();
        if (!g.ActiveSelf()) continue;
        RectTransform* rt = g.GetComponent<RectTransform>();
        if (!rt) continue;
        if (LayoutElement* le = g.GetComponent<LayoutElement>();
            le && le->Enabled() && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) {
    // With both anchors on one point the size delta is the size itself, so the parent's size does
    // not stretch the child.
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({width, height});
    Vector2 pivot = child.Pivot();
    // The position is that of the pivot, with y pointing up: a 100 by 40 child at (10, 20) with a
    // central pivot goes to (60, -40).
    child.SetAnchoredPosition({x + pivot.x * width, -(y + (1 - pivot.y) * height)});
}

Vector2 LayoutGroup::PreferredSize(const RectTransform& child) {
    Vector2 size = child.GetRect().Size();
    const GameObject& g = child.GetGameObject();
    if (Text* text = g.GetComponent<Text>())
        size = {text->PreferredWidth(), text->PreferredHeight()};
    // Each axis is overridden separately, so a set width can go with the text's own height.
    if (LayoutElement* le = g.GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

Vector2 LayoutGroup::AlignmentFraction() const {
    int a = static_cast<int>(childAlignment);
    // The anchor value counts three per row: 5 gives column 2 and row 1, so (1, 0.5).
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

namespace {
void RebuildUnder(GameObject& g) {
    // An inactive object ends the walk for its whole subtree.
    if (!g.ActiveInHierarchy()) return;
    for (const auto& c : g.Components())
        if (auto* group = dynamic_cast<LayoutGroup*>(c.get()); group && group->IsActiveAndEnabled())
            group->SetLayout();
    for (Transform* child : g.GetTransform().Children()) RebuildUnder(child->GetGameObject());
}
}  // namespace

void RebuildLayouts() {
    for (Canvas* c : Canvas::RootsInDrawOrder()) RebuildUnder(c->GetGameObject());
}

}  // namespace engine::ui
