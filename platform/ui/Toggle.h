#pragma once
// An on/off control; its graphic (the check mark) is shown while it is on.

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    const char* TypeName() const override { return "Toggle"; }

    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;

    static void Register();

protected:
    void OnEnable() override { ShowGraphic(); }

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace engine::ui
