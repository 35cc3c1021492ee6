#pragma once
// Every map's visual set, and the empty one used when no map name matches.

#include <string>
#include <vector>

#include "core/SingletonAsset.h"
#include "run_map/RoomVisual.h"

namespace Game {

class RoomConstructorSupport final : public Default::SingletonAsset<RoomConstructorSupport> {
public:
    RoomVisual EmptyVisual;
    std::vector<RoomVisual> RoomVisuals;
    // Floor templates by room length.
    std::vector<RoomBackGround> Floors;

    const RoomVisual& GetRoomVisual(const std::string& mapName) const;
    const std::vector<BlockPrefabs>& GetAllRoomBlocks(const std::string& mapName) const {
        return GetRoomVisual(mapName).RoomBlocks;
    }
    const std::vector<RoomBackGround>& GetAllBackGrounds(const std::string& mapName) const {
        return GetRoomVisual(mapName).BackGrounds;
    }
    // None when the visual has no walls of that size pair.
    engine::TemplateRef GetBackGround(SizeType length, SizeType width,
                                      const std::string& mapName) const;
    // A uniformly drawn template of the first entry of that type; none without one.
    engine::TemplateRef GetRoomBlock(BlockType type, const std::string& mapName) const;
    engine::TemplateRef GetFloor(SizeType length) const;
};

}  // namespace Game
