#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    const char* TypeName() const override { return "Button"; }

    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // What a click does, for code and tests that press the button without a pointer.
    void Press();
};

}  // namespace engine::ui
