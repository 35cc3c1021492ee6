#pragma once
// Perks that change every shot of the holder's weapons before the bullet leaves.

#include "perks/BasePerk.h"

namespace Game::Bullets {
class BulletBase;
class BulletParams;
}  // namespace Game::Bullets

namespace Data::Perks {

class OnShootPerk : public BasePerk {
public:
    // Subscribed once per copy held, so a perk held twice acts twice.
    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager& manager) override;
    // The manager's events survive its re-initialisation.
    void ReInit(Game::ParamsManager&) override {}
    virtual void OnShootAction(Game::Bullets::BulletBase& bullet,
                               Game::Bullets::BulletParams& bulletParams) = 0;
};

}  // namespace Data::Perks
