/*
 * Fires onClick for a pointer click or a direct Press, but only while the button is interactable.
 */
#include "platform/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
