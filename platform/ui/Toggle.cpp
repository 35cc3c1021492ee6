/*
 * Switches an on/off state and keeps its graphic in step; listeners hear of a change made through
 * SetIsOn, not through SetIsOnWithoutNotify.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/GameObject.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    // A graphic on the toggle's own object is just disabled, because deactivating that object
    // would take the toggle with it.
    if (Graphic* g = graphic.Get(); g && &g->GetGameObject() != &GetGameObject())
        g->GetGameObject().SetActive(isOn_);
    else if (g)
        g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine::ui
