/*
 * Places an unlimited zone at the hero when the perk is taken, with its strike damage worked out
 * once from the DPS of that moment.
 */
#include "perks/EntryDamageZonePerk.h"

#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "perks/PerkZones.h"
#include "weapons/WeaponController.h"

namespace Data::Perks {

void EntryDamageZonePerk::Add(Game::ParamsManager& manager) {
    Game::WeaponController* weapons = PlayerWeapons(manager);
    if (!weapons) return;
    Game::BaseUnit& unit = *manager.UnitController();
    Game::EntryDamageZone* zone = PerkZones::Make(zonePrefab);
    if (!zone) return;
    // There is no tick here, so the damage is not scaled by an interval: a DPS of 100 at 0.15
    // strikes for 15.
    zone->Init(unit.GetTransform().Position(), &unit, Game::Zone::Unlimited,
               Game::Damage(weapons->DPS() * damageCoef, damageElement));
    PerkZones::KeepWithUnit(*zone, unit);
}

void EntryDamageZonePerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!RootHas<Game::EntryDamageZone>(zonePrefab))
        Refuse("zonePrefab", "needs a template with an EntryDamageZone on its root");
}

}  // namespace Data::Perks
