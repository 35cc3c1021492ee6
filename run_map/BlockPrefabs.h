#pragma once
// The look templates of one block type in a visual set.

#include <vector>

#include "platform/templates/TemplateRef.h"
#include "run_map/RoomBlock.h"

namespace Game {

struct BlockPrefabs {
    BlockType Type = BlockType::FloorDark;
    std::vector<engine::TemplateRef> Prefabs;
};

}  // namespace Game
