/*
 * Places a trail zone at the hero, with the tick damage worked out by the base perk. It replaces
 * the base Add, so only one zone is made.
 */
#include "perks/FirePath.h"

#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "perks/PerkZones.h"
#include "weapons/FirePathZone.h"
#include "weapons/WeaponController.h"

namespace Data::Perks {

void FirePath::Add(Game::ParamsManager& manager) {
    Game::WeaponController* weapons = PlayerWeapons(manager);
    if (!weapons) return;
    Game::BaseUnit& unit = *manager.UnitController();
    Game::DotZone* made = PerkZones::Make(zonePrefab);
    // The inherited zonePrefab is typed for any DotZone, so the kind needed here is checked at run
    // time.
    auto* zone = dynamic_cast<Game::FirePathZone*>(made);
    if (!zone) {
        // A zone of the wrong kind is already made and would otherwise stay behind.
        if (made) engine::Destroy(made->GetGameObject());
        return;
    }
    zone->Init(unit.GetTransform().Position(), &unit, Game::Zone::Unlimited, affectTimeAfter,
               TickDamage(*weapons), tickInterval, stepTime);
    PerkZones::KeepWithUnit(*zone, unit);
}

void FirePath::OnLoaded() {
    DotZonePerk::OnLoaded();
    if (!RootHas<Game::FirePathZone>(zonePrefab))
        Refuse("zonePrefab", "needs a template with a FirePathZone on its root");
    if (!(stepTime > 0)) Refuse("stepTime", "must be above 0");
}

}  // namespace Data::Perks
