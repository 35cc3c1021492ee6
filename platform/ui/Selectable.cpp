/*
 * Works out whether a control may react and which tint it shows; the disabled tint wins over a
 * press still held.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

// A press on a control that is not interactable leaves pressed_ false.
void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

}  // namespace engine::ui
