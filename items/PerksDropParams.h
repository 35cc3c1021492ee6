#pragma once

#include <string>
#include <vector>

#include "items/Rarity.h"

namespace Data {

// How perks are offered: Count of them, RequiredPerks first, the rest rolled by rarity.
struct PerksDropParams {
    int Count = 3;
    std::vector<std::string> RequiredPerks;  // perk asset names
    std::vector<Items::Rarity::Chance> PerksChances;
};

}  // namespace Data
