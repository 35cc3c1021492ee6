#pragma once
// A chapter as authored (content/Map/Chapters/<map>.json): its room ranges, which grids each pull
// draws from, the spawner kind and the colour sets. Build turns it into the battle scene's map:
// every room built from its grid, inactive and apart in the world, the visual set's walls, and
// the MapInfo that walks the rooms.

#include <string>
#include <vector>

#include "platform/templates/Assets.h"
#include "platform/templates/TemplateRef.h"
#include "run_map/MapColorSwitcher.h"
#include "run_map/RoomInfo.h"

namespace Game {

class MapInfo;

class MapLayout final : public engine::Asset {
public:
    std::string mapName;
    float teleportationHideTime = 0.25f;
    float teleportationShowTime = 1.0f;
    bool setRoomBlocks = true;
    // Waves need the wave spawner; a plain one places only each preset's own rows.
    bool waves = true;
    bool spawnAnimationOnFirstWave = false;
    // The enemies' arrival (a DropSpawn), placed on the map where the spawner finds it; none
    // puts them at their points at once.
    engine::TemplateRef spawnAnimator;
    // The stand that shows a cleared room's reward chest; none offers no chest.
    engine::TemplateRef rewardChestSpawner;
    std::vector<RoomInfo> rooms;
    std::vector<LevelSet> levelSets;
    // Distance between neighbouring rooms in the world.
    float roomSpacing = 100;

    static std::string ContentPath(const std::string& mapName) { return "Map/Chapters/" + mapName; }

    // Every grid path the pulls name, once each, in order.
    std::vector<std::string> RoomNames() const;
    // The map's scene objects; null (with the faults logged) when a grid cannot be read.
    MapInfo* Build() const;
};

// A room built from its grid under a new inactive root at the given world position.
class RoomGrid;
Room& BuildRoom(const RoomGrid& grid, engine::Vector3 worldPosition);

}  // namespace Game
