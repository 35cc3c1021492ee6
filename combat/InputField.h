#pragma once
// The invisible full-screen touch surface of the battle screen: passes presses, releases and
// drags on, unchanged, to whoever listens (the move stick).

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerEventData.h"

namespace Game {

class InputField : public engine::Behaviour,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IInitializePotentialDragHandler,
                   public engine::ui::IDragHandler {
public:
    const char* TypeName() const override { return "InputField"; }

    engine::Event<engine::ui::PointerEventData&> PointerDown;
    engine::Event<engine::ui::PointerEventData&> PointerUp;
    engine::Event<engine::ui::PointerEventData&> PointerDrag;

    void OnPointerDown(engine::ui::PointerEventData& data) override { PointerDown.Invoke(data); }
    void OnPointerUp(engine::ui::PointerEventData& data) override { PointerUp.Invoke(data); }
    // The stick follows the finger from its first pixel of movement.
    void OnInitializePotentialDrag(engine::ui::PointerEventData& data) override {
        data.useDragThreshold = false;
    }
    void OnDrag(engine::ui::PointerEventData& data) override { PointerDrag.Invoke(data); }
};

}  // namespace Game
