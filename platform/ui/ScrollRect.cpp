/*
 * Moves the content in screen pixels and keeps it over the viewport. Drags, the glide after
 * release and SetNormalizedPosition all go through MoveContent, which corrects the position and
 * raises the event. OnDrag leaves the pointer's speed in velocity_, and LateUpdate spends it once
 * dragging_ is false.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

void ScrollRect::MoveContent(Vector2 screenDelta) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    Vector2 before = c->ScreenPosition();
    Vector2 d{horizontal ? screenDelta.x : 0.0f, vertical ? screenDelta.y : 0.0f};
    c->SetScreenPosition(before + d);
    Rect view = v->ScreenRect(), cr = c->ScreenRect();
    // Found after the move, as the distance back to the nearest allowed place: a view starting at
    // 0 and wider content starting at 10 give -10. Content that fits is held at the left and,
    // further down, at the top.
    Vector2 fix{};
    if (horizontal) {
        if (cr.width <= view.width || cr.xMin() > view.xMin())
            fix.x = view.xMin() - cr.xMin();
        else if (cr.xMax() < view.xMax())
            fix.x = view.xMax() - cr.xMax();
    }
    if (vertical) {
        if (cr.height <= view.height || cr.yMax() < view.yMax())
            fix.y = view.yMax() - cr.yMax();
        else if (cr.yMin() > view.yMin())
            fix.y = view.yMin() - cr.yMin();
    }
    // Reaching an edge ends the glide on that axis only.
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
    if (fix != Vector2{}) c->SetScreenPosition(c->ScreenPosition() + fix);
    if (c->ScreenPosition() != before) onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect view = v->ScreenRect(), cr = c->ScreenRect();
    // View 0 to 100 and content -50 to 250 give 50 / 200 = 0.25; an axis with nothing to scroll
    // reports 0.
    float sx = cr.width - view.width, sy = cr.height - view.height;
    return {sx > 0 ? (view.xMin() - cr.xMin()) / sx : 0.0f,
            sy > 0 ? (view.yMin() - cr.yMin()) / sy : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect view = v->ScreenRect(), cr = c->ScreenRect();
    Vector2 target{view.xMin() - Mathf::Clamp01(n.x) * std::max(0.0f, cr.width - view.width),
                   view.yMin() - Mathf::Clamp01(n.y) * std::max(0.0f, cr.height - view.height)};
    MoveContent(target - cr.Min());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_) return;
    MoveContent(data.delta);
    float dt = Time::UnscaledDeltaTime();
    // Pixels per second; a tiny dt would blow the quotient up, so the last speed stays.
    if (dt > 1e-4f) velocity_ = data.delta / dt;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !inertia || velocity_ == Vector2{}) return;
    float dt = Time::UnscaledDeltaTime();
    // The power makes the slowdown independent of the frame rate: at 0.135, 1000 pixels per second
    // drop to 135 after one second.
    velocity_ *= std::pow(decelerationRate, dt);
    if (velocity_.Magnitude() < 1) velocity_ = {};
    MoveContent(velocity_ * dt);
}

}  // namespace engine::ui
