/*
 * Keeps a clamped value and shows it by moving the anchors of the fill and the handle. Pointer
 * input becomes a fraction of the parent area, then a value through SetNormalizedValue and
 * SetValue, which clamps, updates the visuals and notifies.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
    // minValue may be the larger of the two, so the limits are sorted first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    // Compares the stored values after clamping: SetValue(5) on a slider already at its maximum of
    // 1 raises nothing.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range has no fraction, so the slider stands at its start.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [axis](Vector2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn = fill->AnchorMin(), mx = fill->AnchorMax();
        // A reversed fill grows from the far end: n = 0.3 gives anchors 0.7 to 1. The other axis
        // keeps its anchors.
        if (reversed) {
            mn = set(mn, 1 - n);
            mx = set(mx, 1);
        } else {
            mn = set(mn, 0);
            mx = set(mx, n);
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = reversed ? 1 - n : n;
        handle->SetAnchors(set(handle->AnchorMin(), at), set(handle->AnchorMax(), at));
    }
}

void Slider::SetFromPointer(Vector2 screenPosition) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
    if (!area) return;
    // An area starting at 100 and 200 wide turns a pointer at 150 into 0.25, or 0.75 when
    // reversed; a pointer outside is held at the nearer end.
    Rect r = area->ScreenRect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float n = horizontal ? (r.width > 0 ? (screenPosition.x - r.x) / r.width : 0)
                         : (r.height > 0 ? (screenPosition.y - r.y) / r.height : 0);
    n = Mathf::Clamp01(n);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

}  // namespace engine::ui
