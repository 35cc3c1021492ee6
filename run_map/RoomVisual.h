#pragma once
// One map's look: the walls per room size and the block templates per block type.

#include <string>
#include <vector>

#include "run_map/BlockPrefabs.h"
#include "run_map/RoomBackGround.h"

namespace Game {

struct RoomVisual {
    std::string MapName;
    std::vector<RoomBackGround> BackGrounds;
    std::vector<BlockPrefabs> RoomBlocks;
};

}  // namespace Game
