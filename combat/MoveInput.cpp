/*
 * Turns the press, drag and release events of the touch field into a move direction and places the
 * stick's parts to match. A press clears dragged and sets isPressed, a drag fills moveDirection
 * and sets dragged, and a release zeroes the direction and raises OnClick if no drag came between.
 * Update counts down the hold while a pressed finger has not dragged. Direction reads the result,
 * or the engine's input when no finger is down.
 */
#include "combat/MoveInput.h"

#include <cmath>

#include "combat/ITutorialState.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace Game {

using engine::Vector2;
using engine::ui::PointerEventData;
using PointerDelegate = engine::Delegate<void(PointerEventData&)>;

void MoveInput::Awake() {
    SingletonBehaviour::Awake();
    if (Instance() != this) return;
    if (InputField* field = inputField.Get()) {
        field->PointerDown.AddListener(PointerDelegate::Bind(this, &MoveInput::OnPointerDown));
        field->PointerUp.AddListener(PointerDelegate::Bind(this, &MoveInput::OnPointerUp));
        field->PointerDrag.AddListener(PointerDelegate::Bind(this, &MoveInput::OnDrag));
        // Remembered so that OnDestroy unsubscribes from this same field even if inputField is
        // changed later.
        subscribedTo = field;
    }
    // Puts the stick in its idle state; dragged starts out true, so this release raises no click.
    PointerEventData none;
    OnPointerUp(none);
}

void MoveInput::Start() { StartRoutine(ReleaseNextFrame()); }

engine::Routine MoveInput::ReleaseNextFrame() {
    co_await engine::Wait::NextFrame();
    // A finger already down keeps its stick.
    if (isPressed) co_return;
    PointerEventData none;
    OnPointerUp(none);
}

void MoveInput::OnDestroy() {
    if (InputField* field = subscribedTo.Get()) {
        field->PointerDown.RemoveListenersOf(this);
        field->PointerUp.RemoveListenersOf(this);
        field->PointerDrag.RemoveListenersOf(this);
    }
    SingletonBehaviour::OnDestroy();
}

Vector2 MoveInput::Direction() const {
    // A finger held still gives zero here and keeps the keys from steering.
    if (isPressed) return moveDirection;
    const engine::Input* input = engine::Input::Find();
    return input ? input->StickDirection() : Vector2{};
}

void MoveInput::SetShown(bool shown) {
    for (auto* part : {joystick.Get(), pointer.Get(), selection.Get()})
        if (part) part->GetGameObject().SetActive(shown);
}

void MoveInput::SetSelectionAngle(float degrees) {
    selectionAngle = degrees;
    if (engine::ui::RectTransform* s = selection.Get())
        s->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
}

void MoveInput::OnPointerDown(PointerEventData& data) {
    SetShown(true);
    if (joystick) joystick->SetScreenPosition(data.position);
    if (pointer) pointer->SetScreenPosition(data.position);
    pressPosition = data.position;
    moveDirection = {};
    SetSelectionAngle(0);
    dragged = false;
    isPressed = true;
    holdTimer = holdDelay;
}

void MoveInput::OnDrag(PointerEventData& data) {
    moveDirection = (data.position - pressPosition).Normalized();
    const Vector2 base = joystick ? joystick->ScreenPosition() : pressPosition;
    const Vector2 offset = data.position - base;
    const float r = joystick ? joystick->Width() * 0.5f * joystick->ScreenScale().x : 0.0f;
    const float length = offset.Magnitude();
    // With no joystick r is 0, so the knob stays at the press point and the direction keeps its
    // full length.
    if (length > r || r <= 0) {
        if (pointer) pointer->SetScreenPosition(base + offset.Normalized() * r);
    } else {
        if (pointer) pointer->SetScreenPosition(data.position);
        // With r = 100, a drag of (30, 40) has length 50, so (0.6, 0.8) becomes (0.3, 0.4).
        moveDirection = moveDirection * (length / r);
    }
    // The arrow points along the drag; straight down reads as -180 (a zero side counts as +).
    const float angle = std::acos(engine::Mathf::Clamp(
                            length > 1e-6f ? offset.y / length : 1.0f, -1.0f, 1.0f)) *
                        engine::Mathf::Rad2Deg;
    // acos gives 0 to 180 without a side, and the sign of x supplies it: a drag along +x gives
    // -90, along -x gives 90.
    SetSelectionAngle(-angle * (moveDirection.x >= 0 ? 1.0f : -1.0f));
    dragged = true;
}

void MoveInput::OnPointerUp(PointerEventData&) {
    moveDirection = {};
    if (ITutorialState::Current().IsRoomsTutorialStep())
        ShowInDefaultPosition();
    else
        SetShown(false);
    // Listeners run while IsPressed is still true.
    if (!dragged) OnClick.Invoke();
    isPressed = false;
}

void MoveInput::Update() {
    if (!isPressed || dragged) return;
    holdTimer -= engine::Time::DeltaTime();
    // The timer is not reset here, so OnHold repeats each frame until a drag or the release; that
    // release still raises OnClick if no drag came.
    if (holdTimer <= 0) OnHold.Invoke();
}

void MoveInput::ShowInDefaultPosition() {
    SetShown(true);
    if (defaultPosition) {
        const Vector2 at = defaultPosition->ScreenPosition();
        if (joystick) joystick->SetScreenPosition(at);
        if (pointer) pointer->SetScreenPosition(at);
    }
    moveDirection = {};
    SetSelectionAngle(0);
}

}  // namespace Game
