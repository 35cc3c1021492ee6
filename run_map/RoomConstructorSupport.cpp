/*
 * Finds a map's visual set by name and picks templates from it. The walls and block lookups go
 * through GetRoomVisual, so an empty or unknown map name is served from EmptyVisual, while floors
 * are shared by all maps. A lookup without a match returns an empty reference, which callers have
 * to test.
 */
#include "run_map/RoomConstructorSupport.h"

#include "platform/core/Random.h"

namespace Game {

const RoomVisual& RoomConstructorSupport::GetRoomVisual(const std::string& mapName) const {
    if (mapName.empty() || RoomVisuals.empty()) return EmptyVisual;
    for (const RoomVisual& visual : RoomVisuals)
        if (visual.MapName == mapName) return visual;
    return EmptyVisual;
}

engine::TemplateRef RoomConstructorSupport::GetBackGround(SizeType length, SizeType width,
                                                          const std::string& mapName) const {
    for (const RoomBackGround& bg : GetAllBackGrounds(mapName))
        if (bg.LengthSize == length && bg.WightSize == width) return bg.BackGround;
    return {};
}

engine::TemplateRef RoomConstructorSupport::GetRoomBlock(BlockType type,
                                                         const std::string& mapName) const {
    for (const BlockPrefabs& entry : GetAllRoomBlocks(mapName)) {
        if (entry.Type != type) continue;
        // The first entry of the type settles the result even when it is empty; a later entry of
        // the same type is not tried.
        if (entry.Prefabs.empty()) return {};
        return entry.Prefabs[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(entry.Prefabs.size())))];
    }
    return {};
}

engine::TemplateRef RoomConstructorSupport::GetFloor(SizeType length) const {
    for (const RoomBackGround& floor : Floors)
        if (floor.LengthSize == length) return floor.BackGround;
    return {};
}

}  // namespace Game
