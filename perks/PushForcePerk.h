#pragma once
// Harder knock-back: a share of the weapon's push spread over the bullets of its shot.

#include "perks/OnShootPerk.h"

namespace Data::Perks {

class PushForcePerk : public OnShootPerk {
public:
    float forceMultiply = 0.5f;
    void OnShootAction(Game::Bullets::BulletBase& bullet,
                       Game::Bullets::BulletParams& bulletParams) override;
};

}  // namespace Data::Perks
