/*
 * Turns a bullet hit into a timed damage buff on its target, reusing the last buff object when no
 * one else holds it.
 */
#include "perks/DotPerk.h"

#include "combat/BuffsManager.h"
#include "combat/Dot.h"
#include "weapons/WeaponController.h"

namespace Data::Perks {

void DotPerk::OnHitAction(Game::Bullets::BulletBase&, Game::Destroyable::HitInfo& hitInfo) {
    Game::Destroyable* target = hitInfo.Target.Get();
    // A time of 0 is refused by the content check; a perk made in code must not divide by it.
    if (!target || !(time > 0)) return;
    Game::Destroyable* sender = hitInfo.Sender.Get();
    const Game::WeaponController* weapons = PlayerWeapons(sender);
    const float d = weapons ? weapons->DPS() : hitInfo.Damage;
    // Spreads d * damageCoef over the whole time: 100 at coefficient 1 over 2 seconds, ticking
    // every 0.5, is 25 a tick.
    const Game::Damage tick(d * damageCoef / time * tickInterval, damageElement);
    Game::Dot fresh(tick, tickInterval, buffPreset, target, sender, time);
    // A use count of 1 means only this perk holds the buff, so overwriting it cannot alter a burn
    // running on some target.
    if (spare && spare.use_count() == 1) *spare = fresh;
    else spare = std::make_shared<Game::Dot>(fresh);
    target->Buffs().AddBuff(spare);
}

void DotPerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!(time > 0)) Refuse("time", "must be above 0 (the tick damage is divided by it)");
    if (!(tickInterval > 0)) Refuse("tickInterval", "must be above 0");
    if (!buffPreset) Refuse("buffPreset", "names no buff preset");
}

}  // namespace Data::Perks
