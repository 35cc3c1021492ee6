#pragma once
// A pooled effect with a trigger volume: it reports what enters and leaves it, and when it goes
// back to the pool (its time is up, or the pool took it back).

#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/templates/Registry.h"

namespace engine {
class Collider;
}

namespace Game {

class EffectTrigger : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    using ContactCallback = std::function<void(engine::Collider&, EffectTrigger&)>;
    using HideCallback = std::function<void(EffectTrigger&)>;

    // Seconds left until it hides itself.
    float hideTimer = 0;

    void Show(ContactCallback enter, ContactCallback exit, HideCallback hide, float seconds);
    // Back to the pool; the hide callback runs after the effect is hidden.
    void Hide();
    // Forgets the callbacks (their owner is going away).
    void Detach();
    bool IsShown() const { return shown; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Hidden();
    ContactCallback onEnter;
    ContactCallback onExit;
    HideCallback onHide;
    bool shown = false;
};

}  // namespace Game
