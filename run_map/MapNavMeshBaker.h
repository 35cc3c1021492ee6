#pragma once
// The level designer's operations over every room of the open scene: walls of the empty visual
// set put in place so the walkable mesh can be baked with them, and the rooms' block looks.

namespace Game {

class MapNavMeshBaker {
public:
    // Empties every room's centre, then puts the empty set's walls for its sizes there.
    static void PlaceEmptyBackGrounds();
    static void RemoveBackGrounds();
    // Dresses every room with the map's block looks (the MapInfo's visual set).
    static void SetRoomBlocks();
    static void ClearRoomBlocks();
};

}  // namespace Game
