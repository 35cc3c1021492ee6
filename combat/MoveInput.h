#pragma once
// The floating move stick: shown where the finger lands on the battle screen, its direction grows
// with the drag up to the stick's radius. Taps and still holds are reported for tap-to-fire.
// With no finger down, the keys and the controller's stick steer instead.

#include "combat/InputField.h"
#include "core/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace Game {

class MoveInput : public Default::SingletonBehaviour<MoveInput> {
public:
    const char* TypeName() const override { return "MoveInput"; }
    bool Destroyable() const override { return true; }

    // The stick's base (its width gives the radius), the knob and the direction arrow.
    engine::Handle<engine::ui::RectTransform> joystick;
    engine::Handle<engine::ui::RectTransform> pointer;
    engine::Handle<engine::ui::RectTransform> selection;
    engine::Handle<InputField> inputField;
    // Where the idle stick rests when it is shown.
    engine::Handle<engine::ui::RectTransform> defaultPosition;
    float holdDelay = 0.15f;

    engine::Event<> OnClick;
    engine::Event<> OnHold;

    // The touch stick while a finger is down, else the keys and the controller; length 0 to 1.
    engine::Vector2 Direction() const;
    // The stick's up is the world's forward.
    engine::Vector3 Direction3D() const {
        const engine::Vector2 d = Direction();
        return {d.x, 0, d.y};
    }
    bool IsPressed() const { return isPressed; }
    // The arrow's rotation about the screen normal, in degrees.
    float SelectionAngle() const { return selectionAngle; }

    void OnPointerDown(engine::ui::PointerEventData& data);
    void OnDrag(engine::ui::PointerEventData& data);
    void OnPointerUp(engine::ui::PointerEventData& data);
    void ShowInDefaultPosition();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine ReleaseNextFrame();
    void SetShown(bool shown);
    void SetSelectionAngle(float degrees);

    engine::Vector2 moveDirection{};
    engine::Vector2 pressPosition{};
    bool dragged = true;
    float holdTimer = 0;
    bool isPressed = false;
    float selectionAngle = 0;
    engine::Handle<InputField> subscribedTo;
};

}  // namespace Game
