/*
 * Raises the health parameter and heals the unit by however much its maximum really grew. Remove
 * takes the parameter off again with no heal.
 */
#include "perks/MaxHealthPerk.h"

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"

namespace Data::Perks {

void MaxHealthPerk::Add(Game::ParamsManager& manager) {
    Game::BaseUnit* unit = manager.UnitController();
    const float before = unit ? unit->Health.Max() : 0.0f;
    manager.AddParams(Game::ParamTypes::Health, healthValue);
    if (!unit) return;
    // Comes before Max is read again, so that gained sees the new parameter: from 100 to 133 it
    // heals 33.
    unit->RefreshMaxHealth();
    const float gained = unit->Health.Max() - before;
    if (gained > 0) unit->Heal(gained, unit, false);
}

void MaxHealthPerk::Remove(Game::ParamsManager& manager) {
    manager.AddParams(Game::ParamTypes::Health, -healthValue);
    if (Game::BaseUnit* unit = manager.UnitController()) unit->RefreshMaxHealth();
}

}  // namespace Data::Perks
