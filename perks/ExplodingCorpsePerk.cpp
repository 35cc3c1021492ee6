#include "perks/ExplodingCorpsePerk.h"

#include "perks/PerkEffects.h"
#include "perks/QueryList.h"
#include "weapons/HitChecker.h"
#include "weapons/WeaponController.h"

namespace Data::Perks {

void ExplodingCorpsePerk::OnKillAction(Game::Destroyable* dead, Game::Destroyable* killer) {
    const Game::WeaponController* weapons = PlayerWeapons(killer);
    if (!weapons || !dead) return;
    const engine::Vector3 at = dead->GetTransform().Position();
    const Game::Damage damage(weapons->DPS() * damageCoef, damageElement);
    QueryList hits;
    Game::Bullets::HitChecker::SphereCast(at, killer->Team(), explosionRadius, *hits);
    // A kill in here runs this again for the new victim, with a list of its own.
    for (Game::Destroyable* d : *hits) {
        Game::Destroyable::HitInfo blast(d, damage, killer);
        d->Hit(blast);
    }
    PerkEffects::ShowAt(effectPrefab, at);
}

}  // namespace Data::Perks
