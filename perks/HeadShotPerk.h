#pragma once
// A chance that a hit kills an ordinary enemy outright, whatever its armour or dodge.

#include "combat/Destroyable.h"
#include "perks/OnBulletHitPerk.h"
#include "platform/core/Math.h"

namespace Data::Perks {

class HeadShotPerk : public OnBulletHitPerk {
public:
    float killChance = 0.05f;
    engine::Color textColor{1, 0.2f, 0.2f, 1};

    void OnHitAction(Game::Bullets::BulletBase& bullet, Game::Destroyable::HitInfo& hitInfo) override;
};

}  // namespace Data::Perks
