/*
 * Puts a timed buff on a target just before the base hit.
 */
#include "weapons/BulletWithBuff.h"

#include "combat/BuffsManager.h"

namespace Game::Bullets {

void BulletWithBuff::Hit(Destroyable* target, engine::Vector3 point, engine::Vector3 normal) {
    // The check must come before the base hit, after which the target counts as already damaged.
    if (target && isAlive && !HasHit(target)) target->Buffs().AddBuff(GetBuff(*target));
    BulletBase::Hit(target, point, normal);
}

std::shared_ptr<Buff> BulletWithBuff::GetBuff(Destroyable& target) {
    return std::make_shared<Buff>(buffPreset, &target, params.Sender.Get(), buffTime);
}

}  // namespace Game::Bullets
