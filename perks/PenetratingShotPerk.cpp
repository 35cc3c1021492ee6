/*
 * Overwrites the shot's penetration instead of adding to it, so holding the perk twice changes
 * nothing more.
 */
#include "perks/PenetratingShotPerk.h"

#include "weapons/BulletParams.h"

namespace Data::Perks {

void PenetratingShotPerk::OnShootAction(Game::Bullets::BulletBase&,
                                        Game::Bullets::BulletParams& bulletParams) {
    bulletParams.Penetrating = Penetration;
}

}  // namespace Data::Perks
