#pragma once

#include <vector>

#include "items/Rarity.h"
#include "run_map/ItemTypeDrop.h"

namespace Game {

// How many items a drop makes, from which rows, at which rarities and quality range.
struct ItemDropParams {
    int Count = 1;
    std::vector<ItemTypeDrop> ItemTypeDrops;
    std::vector<Data::Items::Rarity::Chance> RarityChance;
    float MinRollValue = 0.25f;
    float MaxRollValue = 0.75f;
};

}  // namespace Game
