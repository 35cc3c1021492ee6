#pragma once
// Perks that act on every hit of the holder's bullets, after the target took it.

#include "combat/Destroyable.h"
#include "perks/BasePerk.h"

namespace Game::Bullets {
class BulletBase;
}

namespace Data::Perks {

class OnBulletHitPerk : public BasePerk {
public:
    // Subscribed once per copy held, so a perk held twice acts twice.
    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager& manager) override;
    void ReInit(Game::ParamsManager&) override {}
    virtual void OnHitAction(Game::Bullets::BulletBase& bullet,
                             Game::Destroyable::HitInfo& hitInfo) = 0;
};

}  // namespace Data::Perks
