#pragma once
// More maximum health, and the gain healed at once.

#include "perks/BasePerk.h"

namespace Data::Perks {

class MaxHealthPerk : public BasePerk {
public:
    float healthValue = 0.33f;

    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager& manager) override;
    void ReInit(Game::ParamsManager& manager) override { Add(manager); }
};

}  // namespace Data::Perks
