#include "combat/Dot.h"

namespace Game {

Dot::Dot(const Damage& damage, float interval, std::shared_ptr<const BuffPreset> preset_,
         Destroyable* owner_, Destroyable* sender_, float time_)
    : Buff(std::move(preset_), owner_, sender_, time_),
      tickInterval(interval),
      baseDamage(damage) {}

void Dot::Start() {
    tickTimer = 0;
    isActive = true;
}

void Dot::Update(float deltaTime) {
    if (isActive) {
        tickTimer += deltaTime;
        // At most one tick per frame, however long the frame.
        if (tickTimer >= tickInterval) {
            tickTimer -= tickInterval;
            // With every stack taken away there is nothing to deal.
            Destroyable* target = stackCount > 0 ? owner.Get() : nullptr;
            if (target) {
                Destroyable::HitInfo hit(target, baseDamage * static_cast<float>(stackCount),
                                         sender.Get(), false);
                hit.Source = Destroyable::HitSource::Effect;
                target->Hit(hit);
            }
        }
    }
    Buff::Update(deltaTime);
}

}  // namespace Game
