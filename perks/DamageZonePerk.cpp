/*
 * Places an unlimited damage zone at the hero when the perk is taken and keeps it with the unit.
 * The DPS is read once, here.
 */
#include "perks/DamageZonePerk.h"

#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "perks/PerkZones.h"
#include "weapons/WeaponController.h"

namespace Data::Perks {

void DamageZonePerk::Add(Game::ParamsManager& manager) {
    Game::WeaponController* weapons = PlayerWeapons(manager);
    if (!weapons) return;
    // Weapons were found, so the holder is a PlayerUnit and cannot be null.
    Game::BaseUnit& unit = *manager.UnitController();
    Game::DamageZone* zone = PerkZones::Make(zonePrefab);
    if (!zone) return;
    // A DPS of 200 with the defaults gives 200 * 0.15 * 0.5 = 15 a tick.
    const Game::Damage tick = Game::Damage(weapons->DPS() * damageCoef, damageElement) * tickInterval;
    zone->Init(unit.GetTransform().Position(), &unit, Game::Zone::Unlimited, tick, tickInterval);
    PerkZones::KeepWithUnit(*zone, unit);
}

void DamageZonePerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!RootHas<Game::DamageZone>(zonePrefab)) Refuse("zonePrefab", "needs a template with a DamageZone on its root");
    if (!(tickInterval > 0)) Refuse("tickInterval", "must be above 0");
}

}  // namespace Data::Perks
