/*
 * Adds ricochetCount to what the bullet already has, so several such perks add up.
 */
#include "perks/RicochetShotPerk.h"

#include "weapons/BulletParams.h"

namespace Data::Perks {

void RicochetShotPerk::OnShootAction(Game::Bullets::BulletBase&,
                                     Game::Bullets::BulletParams& bulletParams) {
    bulletParams.Ricochets += ricochetCount;
}

}  // namespace Data::Perks
