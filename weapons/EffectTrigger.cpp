#include "weapons/EffectTrigger.h"

#include <utility>

#include "combat/IEffectsPool.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"

namespace Game {

void EffectTrigger::Show(ContactCallback enter, ContactCallback exit, HideCallback hide,
                         float seconds) {
    onEnter = std::move(enter);
    onExit = std::move(exit);
    onHide = std::move(hide);
    hideTimer = seconds;
    shown = true;
    GetGameObject().SetActive(true);
}

void EffectTrigger::Update() {
    if (!shown) return;
    hideTimer -= engine::Time::DeltaTime();
    if (hideTimer <= 0) Hide();
}

void EffectTrigger::Hide() {
    if (!shown) return;
    IEffectsPool::Current().Hide(GetGameObject());
    // A pool that keeps the object switched on still counts it as hidden.
    Hidden();
}

void EffectTrigger::OnDisable() {
    // The pool may take the effect back by itself (at a scene change); its volume then hears no
    // exits, so the owner is told here.
    Hidden();
}

void EffectTrigger::Hidden() {
    if (!shown) return;
    shown = false;
    HideCallback hide = std::move(onHide);
    onEnter = nullptr;
    onExit = nullptr;
    onHide = nullptr;
    if (hide) hide(*this);
}

void EffectTrigger::Detach() {
    onEnter = nullptr;
    onExit = nullptr;
    onHide = nullptr;
}

void EffectTrigger::OnTriggerEnter(engine::Collider& other) {
    if (shown && onEnter) {
        ContactCallback call = onEnter;  // the call may detach this effect
        call(other, *this);
    }
}

void EffectTrigger::OnTriggerExit(engine::Collider& other) {
    if (shown && onExit) {
        ContactCallback call = onExit;
        call(other, *this);
    }
}

}  // namespace Game
