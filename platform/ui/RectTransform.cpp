/*
 * Works out where an element lies on the screen from its anchors, pivot and local scale. Place
 * climbs the parent rectangles to a root canvas, or to an element whose direct parent has no
 * RectTransform, and derives each rectangle, pivot position and scale from the parent's. The
 * screen and canvas queries read that result; the size and position setters work its formulas
 * backwards. Nothing is cached, so a change to an ancestor shows in the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/input/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::ParentRect() const {
    Transform* p = GetTransform().Parent();
    return p ? p->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// Each canvas found replaces the one before, so the outermost wins.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
    return found;
}

bool RectTransform::IsRootCanvas() const {
    Canvas* c = GetGameObject().GetComponent<Canvas>();
    return c && c->IsRoot();
}

RectTransform::Placement RectTransform::Place() const {
    if (IsRootCanvas()) {
        Canvas* c = GetGameObject().GetComponent<Canvas>();
        Vector2 size = c->Size();
        float s = c->ScaleFactor();
        return {Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y),
                Mul(pivot_, size) * s,
                {s, s}};
    }
    // With no parent rectangle the anchors act on an empty rectangle at the screen origin, so
    // sizeDelta_ alone gives the size.
    Placement parent{Rect(), Vector2{}, Vector2{1, 1}};
    if (RectTransform* p = ParentRect()) parent = p->Place();
    const Rect& pr = parent.local;
    Vector2 aMin = pr.Min() + Mul(anchorMin_, pr.Size());
    Vector2 aMax = pr.Min() + Mul(anchorMax_, pr.Size());
    // Parent 800 wide with pivot 0.5, anchors 0 and 1, sizeDelta_ -20: the anchor box runs from
    // -400 to 400 and the width is 780.
    Vector2 size = aMax - aMin + sizeDelta_;
    Vector2 pivotInParent = aMin + Mul(aMax - aMin, pivot_) + anchoredPosition_;
    Vector3 ls = GetTransform().LocalScale();
    Placement out;
    out.local = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    out.origin = parent.origin + Mul(pivotInParent, parent.scale);
    out.scale = Mul(parent.scale, {ls.x, ls.y});
    return out;
}

Vector2 RectTransform::AnchoredPosition() const {
    if (IsRootCanvas()) {
        Canvas* c = GetGameObject().GetComponent<Canvas>();
        return Mul(pivot_, c->Size());
    }
    return anchoredPosition_;
}

Vector2 RectTransform::SizeDelta() const {
    if (IsRootCanvas()) return GetGameObject().GetComponent<Canvas>()->Size();
    return sizeDelta_;
}

// Moves the lower-left corner and leaves the upper-right in place. With pivot 0.5, size 100 and
// position 0, going from -50 to -30 gives d = 20, size 80 and position 10, so the other corner
// stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - OffsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Mul(d, Vector2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - OffsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Mul(d, pivot_);
}

// Solves Place's size formula for sizeDelta_: anchors 0 and 1 in a parent 800 wide with size 300
// store -500.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize = Vector2{};
    if (RectTransform* p = ParentRect()) parentSize = p->GetRect().Size();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parentSize.x;
    else
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parentSize.y;
}

Rect RectTransform::ScreenRect() const {
    Placement p = Place();
    Vector2 a = p.origin + Mul(p.local.Min(), p.scale);
    Vector2 b = p.origin + Mul(p.local.Max(), p.scale);
    // A negative scale mirrors the element; the rectangle stays well formed.
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                            {std::max(a.x, b.x), std::max(a.y, b.y)});
}

Rect RectTransform::CanvasRect() const {
    Rect r = ScreenRect();
    Canvas* c = RootCanvas();
    float s = c ? c->ScaleFactor() : 1.0f;
    return {r.x / s, r.y / s, r.width / s, r.height / s};
}

Vector2 RectTransform::ScreenPosition() const {
    return Place().origin;
}

// A root canvas is skipped because Place ignores its stored position. anchoredPosition_ is in
// parent units, so pixels are divided by the parent's scale: 30 pixels at scale 2 add 15. An axis
// with zero scale stays as it is.
void RectTransform::SetScreenPosition(Vector2 screenPoint) {
    if (IsRootCanvas()) return;
    Placement parent{Rect(), Vector2{}, Vector2{1, 1}};
    if (RectTransform* p = ParentRect()) parent = p->Place();
    Vector2 now = ScreenPosition();
    Vector2 d = screenPoint - now;
    if (parent.scale.x != 0) anchoredPosition_.x += d.x / parent.scale.x;
    if (parent.scale.y != 0) anchoredPosition_.y += d.y / parent.scale.y;
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    Placement p = Place();
    Vector2 d = screenPoint - p.origin;
    return {p.scale.x != 0 ? d.x / p.scale.x : 0.0f, p.scale.y != 0 ? d.y / p.scale.y : 0.0f};
}

// Stops before the root canvas, whose own rotation is not counted, or at the first ancestor
// without a RectTransform.
float RectTransform::ScreenRotation() const {
    float deg = 0;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (!t->GetGameObject().GetComponent<RectTransform>()) break;
        if (t->GetGameObject().GetComponent<Canvas>() &&
            t->GetGameObject().GetComponent<Canvas>()->IsRoot())
            break;
        deg += Mathf::DeltaAngle(0, t->LocalEulerAngles().z);
    }
    return deg;
}

}  // namespace engine::ui
