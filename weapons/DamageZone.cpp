#include "weapons/DamageZone.h"

#include "combat/IEffectsPool.h"

namespace Game {

void DamageZone::Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
                      const Damage& damage, float interval) {
    Zone::Init(position, zoneSender, zoneTime);
    tickDamage = damage;
    tickInterval = interval;
    tickTimer = 0;
}

void DamageZone::Step(float deltaTime) {
    // The first tick waits for the zone's first physics step, so that whoever stands in it from
    // the start takes it.
    if (settled) tickTimer -= deltaTime;
    if (tickTimer < 0) {
        MakeDamage();
        tickTimer = tickInterval;
    }
    if (!destroyed) Zone::Step(deltaTime);
}

float DamageZone::HitTarget(Destroyable& target) {
    Destroyable::HitInfo hitInfo(&target, tickDamage, sender.Get());
    hitInfo.Source = Destroyable::HitSource::Effect;
    return target.Hit(hitInfo);
}

void DamageZone::MakeDamage() {
    for (const auto& handle : Snapshot()) {
        Destroyable* target = handle.Get();
        // Taken off the list by an earlier hit of this tick (a kill), or gone.
        if (!target || !IsListed(target)) continue;
        const engine::Vector3 centre = target->Center();
        HitTarget(*target);
        if (hitEffectPrefab) IEffectsPool::Current().Show(hitEffectPrefab, centre);
    }
}

}  // namespace Game
