/*
 * Each tick hits the listed targets one by one, heals the sender by the damage HitTarget returns
 * and shows the effects.
 */
#include "weapons/VampiricZone.h"

#include "combat/Alive.h"
#include "combat/IEffectsPool.h"

namespace Game {

void VampiricZone::MakeDamage() {
    for (const auto& handle : Snapshot()) {
        Destroyable* target = handle.Get();
        // An earlier hit in this loop may have removed a later target, so every snapshot entry is
        // checked again.
        if (!target || !IsListed(target)) continue;
        // Taken before the hit, which may destroy the target.
        const engine::Vector3 centre = target->Center();
        const float taken = HitTarget(*target);
        auto* owner = dynamic_cast<Alive*>(sender.Get());
        if (owner) owner->Heal(taken, owner);
        if (hitEffectPrefab) IEffectsPool::Current().Show(hitEffectPrefab, centre);
        if (owner && drainEffectPrefab)
            IEffectsPool::Current().Show(drainEffectPrefab, owner->Center());
    }
}

}  // namespace Game
