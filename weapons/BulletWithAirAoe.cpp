/*
 * Adds a scorch around the bullet to each flight step. The base step moves the bullet first, then
 * the waiting times run down, and targets in reach that are not waiting are hit and put on the
 * list.
 */
#include "weapons/BulletWithAirAoe.h"

#include "items/ShootWeaponParams.h"
#include "platform/scene/Transform.h"

namespace Game::Bullets {

BulletWithAirAoe::BulletWithAirAoe() {
    // This is the class's own timed list; the base keeps a separate one under the same name.
    hittedTargets.reserve(16);
    nearby.reserve(16);
}

bool BulletWithAirAoe::Waiting(const Destroyable* target) const {
    for (const auto& [handle, seconds] : hittedTargets)
        if (handle.Get() == target) return true;
    return false;
}

void BulletWithAirAoe::Step(float deltaTime) {
    BulletBase::Step(deltaTime);
    // The base step may have stopped the bullet. The waiting times then stand still too, until it
    // flies again.
    if (!isActive || !isAlive) return;

    // Expired entries go before the search, so with a delay of 0.5 and steps of 0.25 a target is
    // hit again on the second step after.
    for (auto& entry : hittedTargets) entry.second -= deltaTime;
    std::erase_if(hittedTargets, [](const auto& e) { return e.second <= 0 || !e.first; });

    nearby.clear();
    HitChecker::SphereCast(GetTransform().Position(), team, hitRadius, nearby);
    for (Destroyable* target : nearby) {
        if (Waiting(target)) continue;
        // The handle is taken before the hit, which may destroy the target.
        engine::Handle<Destroyable> handle(target);
        // Source None: these hits skip dodge and armour and show no number.
        Destroyable::HitInfo hitInfo(target, params.Damage * damageCoef, params.Sender.Get(), false,
                                     params.WeaponParams.get(), params.Velocity, params.PushForce);
        target->Hit(hitInfo);
        hittedTargets.emplace_back(handle, hitDelay);
        if (!isAlive) return;
    }
}

}  // namespace Game::Bullets
