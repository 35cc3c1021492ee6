/*
 * Deals its damage from AddTarget, so a target is hit at the moment the zone takes it in and no
 * timer is involved.
 */
#include "weapons/EntryDamageZone.h"

#include "combat/IEffectsPool.h"

namespace Game {

void EntryDamageZone::Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
                           const Damage& entryDamage) {
    Zone::Init(position, zoneSender, zoneTime);
    damage = entryDamage;
}

void EntryDamageZone::AddTarget(Destroyable& target) {
    Zone::AddTarget(target);
    engine::Handle<Destroyable> keep(&target);
    Destroyable::HitInfo hitInfo(&target, damage, sender.Get());
    hitInfo.Source = Destroyable::HitSource::Effect;
    // Read before the hit, which may kill the target, so the effect still appears where it stood.
    const engine::Vector3 centre = target.Center();
    target.Hit(hitInfo);
    if (hitEffectPrefab) IEffectsPool::Current().Show(hitEffectPrefab, centre);
}

}  // namespace Game
