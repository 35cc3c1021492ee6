#pragma once
// Perks that act whenever something the holder killed dies.

#include "combat/Destroyable.h"
#include "perks/BasePerk.h"

namespace Data::Perks {

class OnKillPerk : public BasePerk {
public:
    // Subscribed to the unit's OnKill once per copy held; the unit keeps its OnKill listeners
    // through death and re-initialisation.
    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager& manager) override;
    void ReInit(Game::ParamsManager&) override {}
    virtual void OnKillAction(Game::Destroyable* dead, Game::Destroyable* killer) = 0;
};

}  // namespace Data::Perks
