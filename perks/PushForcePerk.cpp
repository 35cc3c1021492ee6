/*
 * Raises a bullet's push when it is shot, by a path that depends on whether the bullet carries
 * weapon parameters.
 */
#include "perks/PushForcePerk.h"

#include <algorithm>

#include "items/ShootWeaponParams.h"
#include "weapons/BulletParams.h"

namespace Data::Perks {

void PushForcePerk::OnShootAction(Game::Bullets::BulletBase&,
                                  Game::Bullets::BulletParams& bulletParams) {
    if (const auto* weapon = bulletParams.WeaponParams.get()) {
        // A weapon authored with no bullets still fires this one.
        const int bullets = std::max(1, static_cast<int>(weapon->Bullets));
        // With forceMultiply 0.5, a weapon push of 8 and 4 bullets, each bullet gains 0.5 * 8 / 4
        // = 1.
        bulletParams.PushForce += forceMultiply * weapon->PushForce / static_cast<float>(bullets);
    } else {
        bulletParams.PushForce *= forceMultiply;
    }
}

}  // namespace Data::Perks
