/*
 * Bursts at the position of the target hit, dealing a share of the hit's damage to the target and
 * to what the sphere cast finds.
 */
#include "perks/ExplosiveShotsPerk.h"

#include <algorithm>

#include "combat/IEffectsPool.h"
#include "perks/QueryList.h"
#include "platform/scene/GameObject.h"
#include "weapons/BulletBase.h"
#include "weapons/HitChecker.h"

namespace Data::Perks {

void ExplosiveShotsPerk::OnHitAction(Game::Bullets::BulletBase& bullet,
                                     Game::Destroyable::HitInfo& hitInfo) {
    Game::Destroyable* target = hitInfo.Target.Get();
    if (!target) return;
    const engine::Vector3 at = target->GetTransform().Position();
    // The share comes on top of the hit itself: at 0.25, a hit of 40 adds 10.
    const Game::Damage damage(hitInfo.Damage * damageCoef, damageElement);
    Game::Destroyable* sender = hitInfo.Sender.Get();
    QueryList hits;
    // The target first: a collider reaching past the radius is still the one struck.
    hits->push_back(target);
    Game::Bullets::HitChecker::SphereCast(at, bullet.Team(), explosionRadius, *hits);
    for (Game::Destroyable* d : *hits) {
        Game::Destroyable::HitInfo blast(d, damage, sender);
        d->Hit(blast);
    }
    // Uses the position copied before the blows, so it does not depend on the target outliving
    // them.
    if (effectPrefab) Game::IEffectsPool::Current().Show(effectPrefab, at);
}

}  // namespace Data::Perks
