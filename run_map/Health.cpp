/*
 * Adds the hero's sphere bonus to the base amount, so 75 with a bonus of 10 heals 85.
 */
#include "run_map/Health.h"

#include "combat/PlayerUnit.h"

namespace Game::Collectables {

float Health::Amount(const PlayerUnit& target) const {
    return healthAmount + target.UnitInfo().AdditionValue(AdditionParamsType::HealSphereBonus);
}

void Health::Use(PlayerUnit& target) {
    target.Heal(Amount(target), &target, overHeal);
}

}  // namespace Game::Collectables
