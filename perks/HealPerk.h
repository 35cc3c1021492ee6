#pragma once
// A heal by a share of the maximum. It drops itself as soon as it has acted, so it is never
// held and can be taken at every offer.

#include "perks/BasePerk.h"

namespace Data::Perks {

class HealPerk : public BasePerk {
public:
    float healthAmount = 0.5f;

    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager&) override {}
    void ReInit(Game::ParamsManager&) override {}
};

}  // namespace Data::Perks
