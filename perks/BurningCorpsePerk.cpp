/*
 * Leaves a damage-over-time zone where a unit killed by the player falls, its tick sized from the
 * weapon controller's DPS at the moment of the kill.
 */
#include "perks/BurningCorpsePerk.h"

#include "perks/PerkZones.h"
#include "weapons/WeaponController.h"

namespace Data::Perks {

void BurningCorpsePerk::OnKillAction(Game::Destroyable* dead, Game::Destroyable* killer) {
    const Game::WeaponController* weapons = PlayerWeapons(killer);
    if (!weapons || !dead) return;
    Game::DotZone* zone = PerkZones::Make(zonePrefab);
    if (!zone) return;
    // With a DPS of 100 and the default coefficient and interval, 100 * 0.15 * 0.5 makes 7.5 a
    // tick.
    const Game::Damage tick = Game::Damage(weapons->DPS() * damageCoef, damageElement) * tickInterval;
    zone->Init(dead->GetTransform().Position(), killer, duration, affectTimeAfter, tick,
               tickInterval);
}

void BurningCorpsePerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!RootHas<Game::DotZone>(zonePrefab)) Refuse("zonePrefab", "needs a template with a DotZone on its root");
    // Written as a negation so that NaN is refused too.
    if (!(tickInterval > 0)) Refuse("tickInterval", "must be above 0");
    if (!(duration > 0)) Refuse("duration", "must be above 0");
}

}  // namespace Data::Perks
