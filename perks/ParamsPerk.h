#pragma once
// Parameter deltas for as long as the perk is held.

#include <vector>

#include "combat/ParamsManager.h"
#include "perks/BasePerk.h"

namespace Data::Perks {

class ParamsPerk : public BasePerk {
public:
    std::vector<Game::ParamValue> params;

    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager& manager) override;
    // The manager's values were just reset: the deltas go on again.
    void ReInit(Game::ParamsManager& manager) override { Add(manager); }
};

}  // namespace Data::Perks
