/*
 * Answers a bullet hit by firing a ring of pooled bullets from around the target, each with a
 * share of the hit's damage and the same sender. OnLoaded refuses settings that would leave the
 * ring empty or motionless.
 */
#include "perks/LightningShotsPerk.h"

#include "platform/scene/GameObject.h"
#include "weapons/BulletBase.h"
#include "weapons/BulletsController.h"

namespace Data::Perks {

void LightningShotsPerk::OnHitAction(Game::Bullets::BulletBase&,
                                     Game::Destroyable::HitInfo& hitInfo) {
    Game::Destroyable* target = hitInfo.Target.Get();
    if (!target || bulletsCount < 1 || !bulletBase) return;
    auto* pool = Game::Bullets::BulletsController::Instance();
    if (!pool) return;
    engine::Vector3 base = -hitInfo.Direction;
    // A hit with hardly any direction, shorter than about 0.32, takes the target's facing instead,
    // so that dir can be normalised below.
    if (base.SqrMagnitude() < 0.1f) base = target->GetTransform().Forward();
    const engine::Vector3 center = target->GetTransform().Position() + engine::Vector3::Up();
    // A hit of 40 with damageCoef 0.25 gives each bullet 10, not 10 shared between them.
    const Game::Damage damage(hitInfo.Damage * damageCoef, damageElement);
    Game::Destroyable* sender = hitInfo.Sender.Get();
    for (int i = 0; i < bulletsCount; ++i) {
        const float degrees = (static_cast<float>(i) + 0.5f) * 360.0f / static_cast<float>(bulletsCount);
        const engine::Vector3 dir = engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up()) * base;
        Game::Bullets::BulletBase* shot = pool->Get(bulletBase);
        if (!shot) return;
        // Launched straight from the pool: the holder's shot relay never sees these.
        shot->Launch(Game::Bullets::BulletParams(center + dir.Normalized(), dir, true, bulletSpeed,
                                                 damage, sender, Range, 0, 0, nullptr, 0, 0));
    }
}

void LightningShotsPerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!bulletBase) Refuse("bulletBase", "names no bullet template");
    if (bulletsCount < 1 || bulletsCount > 32) Refuse("bulletsCount", "must be 1 to 32");
    // Also refuses NaN, which is not above 0.
    if (!(bulletSpeed > 0)) Refuse("bulletSpeed", "must be above 0");
}

}  // namespace Data::Perks
