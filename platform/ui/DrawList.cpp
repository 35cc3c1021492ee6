/*
 * Flattens the active UI trees into a list of draw items, back to front. CollectDrawList brings
 * the layouts up to date and walks each root canvas; Walk hands alpha, clip and sorting order down
 * the tree and appends the images and texts that pass its visibility checks.
 */
#include "platform/ui/DrawList.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine::ui {

namespace {

// Alpha and clip are passed by value, so what an object changes reaches its own children but not
// its siblings. An inactive object hides its whole subtree, while one without a RectTransform
// draws nothing itself but still lets its children draw.
void Walk(GameObject& g, float alpha, bool hasClip, Rect clip, int order,
          std::vector<DrawItem>& out) {
    if (!g.ActiveInHierarchy()) return;
    for (const auto& c : g.Components()) {
        auto* cg = dynamic_cast<const CanvasGroup*>(c.get());
        if (!cg || !cg->Enabled()) continue;
        // Under a parent at 0.5, a group at 0.5 gives 0.25, or 0.5 if it ignores its parents.
        alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
    }
    RectTransform* rt = g.GetComponent<RectTransform>();
    if (rt) {
        for (const auto& c : g.Components()) {
            auto* gr = dynamic_cast<const Graphic*>(c.get());
            if (!gr || !gr->IsActiveAndEnabled()) continue;
            DrawItem item;
            item.image = dynamic_cast<const Image*>(gr);
            item.text = dynamic_cast<const Text*>(gr);
            if (!item.image && !item.text) continue;
            item.screenRect = rt->ScreenRect();
            item.hasClip = hasClip;
            item.clip = clip;
            item.color = gr->color;
            // A control tints the graphic that shows its state.
            for (const auto& other : g.Components())
                if (auto* s = dynamic_cast<const Selectable*>(other.get());
                    s && s->IsActiveAndEnabled() && s->targetGraphic.Get() == gr) {
                    Color t = s->CurrentTint();
                    item.color = {item.color.r * t.r, item.color.g * t.g, item.color.b * t.b,
                                  item.color.a * t.a};
                }
            item.color.a *= alpha;
            item.rotation = rt->ScreenRotation();
            item.pivot = rt->Pivot();
            item.scale = rt->ScreenScale();
            item.sortingOrder = order;
            if (item.color.a <= 0) continue;
            if (item.text && item.text->text.empty()) continue;
            if (hasClip && Rect::Intersect(item.screenRect, clip).width <= 0) continue;
            out.push_back(item);
        }
        // The mask comes after the object's own graphics, so it clips only the children, and
        // nested masks narrow the clip to their overlap.
        if (RectMask* m = g.GetComponent<RectMask>(); m && m->IsActiveAndEnabled()) {
            Rect r = rt->ScreenRect();
            clip = hasClip ? Rect::Intersect(clip, r) : r;
            hasClip = true;
        }
    }
    for (Transform* child : g.GetTransform().Children())
        Walk(child->GetGameObject(), alpha, hasClip, clip, order, out);
}

}  // namespace

void CollectDrawList(std::vector<DrawItem>& out) {
    out.clear();
    // Must come before the walk, which reads the rectangles that the layouts set.
    RebuildLayouts();
    for (Canvas* c : Canvas::RootsInDrawOrder())
        Walk(c->GetGameObject(), 1.0f, false, Rect(), c->sortingOrder, out);
}

}  // namespace engine::ui
