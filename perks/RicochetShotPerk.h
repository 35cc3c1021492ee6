#pragma once
// Shots bounce off walls more often.

#include "perks/OnShootPerk.h"

namespace Data::Perks {

class RicochetShotPerk : public OnShootPerk {
public:
    int32_t ricochetCount = 1;
    void OnShootAction(Game::Bullets::BulletBase& bullet,
                       Game::Bullets::BulletParams& bulletParams) override;
};

}  // namespace Data::Perks
