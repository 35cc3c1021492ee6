/*
 * Makes a zone from the template when the perk is added, sets it up at the unit and then ties it
 * to the unit. Remove does nothing, so the zone stays after the perk is gone.
 */
#include "perks/UnitParamZonePerk.h"

#include "combat/BaseUnit.h"
#include "perks/PerkZones.h"

namespace Data::Perks {

void UnitParamZonePerk::Add(Game::ParamsManager& manager) {
    Game::BaseUnit* unit = manager.UnitController();
    if (!unit) return;
    Game::ParamBuffZone* zone = PerkZones::Make(zonePrefab);
    if (!zone) return;
    zone->Init(unit->GetTransform().Position(), unit, Game::Zone::Unlimited, affectTimeAfter,
               paramValues);
    PerkZones::KeepWithUnit(*zone, *unit);
}

void UnitParamZonePerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!RootHas<Game::ParamBuffZone>(zonePrefab))
        Refuse("zonePrefab", "needs a template with a ParamBuffZone on its root");
    // Written as a negated comparison so that NaN is refused as well.
    if (!(affectTimeAfter >= 0)) Refuse("affectTimeAfter", "must be 0 or more");
}

}  // namespace Data::Perks
