#pragma once
// Shots pass through every enemy on their line until their range ends.

#include "perks/OnShootPerk.h"

namespace Data::Perks {

class PenetratingShotPerk : public OnShootPerk {
public:
    static constexpr int32_t Penetration = 1000;
    void OnShootAction(Game::Bullets::BulletBase& bullet,
                       Game::Bullets::BulletParams& bulletParams) override;
};

}  // namespace Data::Perks
