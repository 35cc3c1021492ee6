/*
 * Gives perks their shared content check and the lookups that lead from a holder to the player's
 * unit and its weapon controller. A lookup answers null for a holder of another kind, and perks
 * return early on that.
 */
#include "perks/BasePerk.h"

#include <cmath>

#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "platform/core/Resources.h"
#include "weapons/WeaponController.h"

namespace Data::Perks {

void BasePerk::OnLoaded() {
    if (MaxStack < 0) Refuse("MaxStack", "must be 0 or more");
    if (Requirement && Requirement->Name() == Name())
        Refuse("Requirement", "a perk cannot require itself");
}

Game::PlayerUnit* BasePerk::PlayerOf(const Game::ParamsManager& manager) {
    return dynamic_cast<Game::PlayerUnit*>(manager.UnitController());
}

Game::WeaponController* BasePerk::PlayerWeapons(const Game::ParamsManager& manager) {
    return PlayerWeapons(manager.UnitController());
}

// A null unit is accepted: dynamic_cast of null gives null.
Game::WeaponController* BasePerk::PlayerWeapons(const Game::Destroyable* unit) {
    const auto* player = dynamic_cast<const Game::PlayerUnit*>(unit);
    return player ? player->WeaponController() : nullptr;
}

// Throws, so a check ends at its first fault and nothing after a failed test runs.
void BasePerk::Refuse(const std::string& field, const std::string& what) const {
    throw engine::ContentError("field \"" + field + "\": " + what);
}

}  // namespace Data::Perks
