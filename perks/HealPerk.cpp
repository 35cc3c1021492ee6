/*
 * Heals the unit, if there is one, then has the manager drop the perk either way.
 */
#include "perks/HealPerk.h"

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"

namespace Data::Perks {

void HealPerk::Add(Game::ParamsManager& manager) {
    if (Game::BaseUnit* unit = manager.UnitController())
        unit->Heal(unit->Health.Max() * healthAmount, unit, false);
    manager.RemovePerk(this);
}

}  // namespace Data::Perks
