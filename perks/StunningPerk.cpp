/*
 * On a bullet hit, rolls for a stun and, if it succeeds, makes the target inactive and marks it
 * with a buff of the same duration. Bosses are turned away before the roll, so they use up no
 * random number.
 */
#include "perks/StunningPerk.h"

#include "combat/Buff.h"
#include "combat/BuffsManager.h"
#include "enemies/BaseEnemy.h"
#include "platform/core/Random.h"

namespace Data::Perks {

void StunningPerk::OnHitAction(Game::Bullets::BulletBase&, Game::Destroyable::HitInfo& hitInfo) {
    Game::Destroyable* target = hitInfo.Target.Get();
    if (!target) return;
    if (auto* enemy = dynamic_cast<Game::BaseEnemy*>(target); enemy && enemy->IsBoss()) return;
    if (!(engine::Random::Value() < stunChance)) return;
    target->MakeUnActive(stunDuration);
    if (buffPreset)
        target->Buffs().AddBuff(std::make_shared<Game::Buff>(buffPreset, target,
                                                             hitInfo.Sender.Get(), stunDuration));
}

}  // namespace Data::Perks
