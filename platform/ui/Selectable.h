#pragma once
// Base of the controls a finger can press. A control that is not interactable, or sits under a
// canvas group that is not, still catches pointers (so nothing behind it reacts) but ignores them.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

namespace engine::ui {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic that shows the control's state (the renderer may tint it).
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Multiplied into the target graphic's colour when drawn (DrawList).
    Color CurrentTint() const;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    Selectable() = default;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
