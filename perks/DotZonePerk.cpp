/*
 * Places an unlimited damage-over-time zone at the hero when the perk is taken and keeps it with
 * the unit.
 */
#include "perks/DotZonePerk.h"

#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "perks/PerkZones.h"
#include "weapons/WeaponController.h"

namespace Data::Perks {

Game::Damage DotZonePerk::TickDamage(const Game::WeaponController& weapons) const {
    // Scaling by the interval keeps the damage per second the same however often the zone ticks: a
    // DPS of 100 at 0.15 is 7.5 every 0.5 seconds, or 15 every second.
    return Game::Damage(weapons.DPS() * damageCoef, damageElement) * tickInterval;
}

void DotZonePerk::Add(Game::ParamsManager& manager) {
    Game::WeaponController* weapons = PlayerWeapons(manager);
    if (!weapons) return;
    Game::BaseUnit& unit = *manager.UnitController();
    Game::DotZone* zone = PerkZones::Make(zonePrefab);
    if (!zone) return;
    zone->Init(unit.GetTransform().Position(), &unit, Game::Zone::Unlimited, affectTimeAfter,
               TickDamage(*weapons), tickInterval);
    PerkZones::KeepWithUnit(*zone, unit);
}

void DotZonePerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!RootHas<Game::DotZone>(zonePrefab)) Refuse("zonePrefab", "needs a template with a DotZone on its root");
    if (!(tickInterval > 0)) Refuse("tickInterval", "must be above 0");
    // Unlike the interval, 0 is allowed here.
    if (!(affectTimeAfter >= 0)) Refuse("affectTimeAfter", "must be 0 or more");
}

}  // namespace Data::Perks
