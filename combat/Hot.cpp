/*
 * Heals its owner at intervals while active, by an amount that follows the stack count; owners
 * that are not Alive are passed over.
 */
#include "combat/Hot.h"

#include "combat/Alive.h"

namespace Game {

Hot::Hot(float heal, float interval, std::shared_ptr<const BuffPreset> preset_, Destroyable* owner_,
         Destroyable* sender_, float time_)
    : Buff(std::move(preset_), owner_, sender_, time_),
      tickInterval(interval),
      healValue(heal),
      baseHealValue(heal) {}

void Hot::Start() {
    tickTimer = 0;
    isActive = true;
}

void Hot::Update(float deltaTime) {
    if (isActive) {
        tickTimer += deltaTime;
        if (tickTimer >= tickInterval) {
            // Keeps the remainder: with an interval of 1, a timer at 1.2 goes on from 0.2.
            tickTimer -= tickInterval;
            if (auto* alive = dynamic_cast<Alive*>(owner.Get()))
                alive->Heal(healValue, sender.Get(), false);
        }
    }
    Buff::Update(deltaTime);
}

void Hot::AddStack(float t, int count) {
    const int before = stackCount;
    // The base may change stackCount by other than count, hence the difference: from 1 to 3
    // stacks, a base heal of 5 adds 10.
    Buff::AddStack(t, count);
    // Follows the stacks actually added or taken, so the heal never goes below nothing.
    healValue += baseHealValue * static_cast<float>(stackCount - before);
}

}  // namespace Game
