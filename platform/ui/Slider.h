#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle (its anchors follow the
// value) and a handle; a press or drag sets the value from the pointer's place along the
// handle's parent rectangle (or the fill's parent when there is no handle).

#include "platform/core/Event.h"
#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection : int {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
};

class Slider final : public Selectable,
                     public IDragHandler,
                     public IInitializePotentialDragHandler {
public:
    const char* TypeName() const override { return "Slider"; }

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, n)); }
    // Moves the fill and the handle to the value (after authoring changes).
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

    static void Register();

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void SetFromPointer(Vector2 screenPosition);
    float value_ = 0;
};

}  // namespace engine::ui
