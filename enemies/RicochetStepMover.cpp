/*
 * Switches the ricochet run on and off with two timers: Update runs them down, and
 * GetTargetPosition gives the point ahead only while step is positive.
 */
#include "enemies/RicochetStepMover.h"

#include "enemies/BaseEnemy.h"
#include "platform/core/Time.h"

namespace Game {

using engine::Vector3;

void RicochetStepMover::Init(BaseEnemy* enemy) {
    RicochetMover::Init(enemy);
    step = 0;
    delay = FirstDelay;
}

void RicochetStepMover::Update() {
    const BaseEnemy* enemy = enemyController.Get();
    if (!enemy || enemy->Health.Value < MinHealth) return;
    const float dt = engine::Time::DeltaTime();
    step -= dt;
    // The pause is counted only once the burst is spent.
    if (step > 0) return;
    delay -= dt;
    if (delay > 0) return;
    step = stepTime;
    delay = stepInterval;
    if (randomDirectionAfterStep) direction = RandomHeading();
}

Vector3 RicochetStepMover::GetTargetPosition() {
    return step > 0 ? RicochetMover::GetTargetPosition() : OwnPosition();
}

}  // namespace Game
