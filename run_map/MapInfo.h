#pragma once
// Walks the hero through a map's numbered rooms: finds the range of room n, draws one of its
// rooms, teleports the hero in, hands the drawn enemies to the spawner when the battle starts,
// and moves on 1.3 s (real time) after the room is cleared; a room whose range offers a chest
// ends its battle in place instead, and the portal the chest opens moves the hero on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "platform/templates/Registry.h"
#include "platform/core/Event.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "run_map/EnemiesPreset.h"
#include "run_map/NextRoomPortal.h"
#include "run_map/RewardChestSpawner.h"
#include "run_map/Room.h"
#include "run_map/RoomBackGround.h"
#include "run_map/RoomInfo.h"
#include "run_map/SpawnController.h"

namespace Game {

class MapInfo final : public Default::SingletonBehaviour<MapInfo> {
public:
    SF_TYPE_NAME()
    bool Destroyable() const override { return true; }

    // The delay between the last kill and the end of the battle.
    static constexpr float kGameOverDelay = 1.3f;

    // The hero has arrived in a new room. The pieces that vanish with a room listen here.
    engine::Event<Room*, EnemiesPreset*> OnRoomChange;
    engine::Event<> OnPortalShow;
    engine::Event<> OnEnemiesKilled;

    std::string mapName;
    float teleportationHideTime = 0.25f;
    float teleportationShowTime = 1.0f;
    // Set before Init and left alone after: the current range and pull point into it.
    std::vector<RoomInfo> rooms;
    std::vector<RoomBackGround> backGrounds;
    // Shows a cleared room's chest; none offers no chest (the portal opens at once).
    engine::Handle<RewardChestSpawner> rewardChestSpawner;
    bool setRoomBlocks = false;

    // Saved progress k puts the hero into room k + 1; a finished map replays its last room.
    void Init(int progress);
    void NextRoom();
    const RoomInfo* GetRoomInfo(int id) const;
    Room* GetRoom(const RoomInfo& range);
    std::shared_ptr<EnemiesPreset> GetEnemies(const RoomPull& pull);
    // The hangar's Play: the battle of the current room begins. Nothing on a finished map.
    void SpawnEnemies();
    void AllEnemiesDead();
    void GameOver(bool nextRoom);
    void ResetPlayerPosition();
    // Bound by the scene to OnEnemiesKilled: the range's chest at the room's centre, or the
    // portal at once when the range offers none.
    void SpawnReward();
    void ShowPortal();
    // The range rewards a cleared room with a chest; its battle then ends without moving on.
    bool HasReward() const;
    // The chest waiting in the room for the hero; none otherwise.
    Map::RewardChest* ShownChest() const;
    void PlaceBackGround(Room& target);
    void SetRoom(int id) { roomId = id; }
    // The spawner's last group is out.
    void OnSpawnEnded();
    // Leaving the battle: no further wave lands.
    void StopSpawning();
    // The spawner has nothing more to send (true when there is none).
    bool SpawnEnd() const;

    engine::Vector3 Center() const;
    float Length() const;
    float Width() const;
    engine::Vector3 StartPoint() const;
    int RoomNum() const { return roomId; }
    const std::string& MapName() const { return mapName; }
    // None before a room is entered.
    std::optional<float> ExpMultiply() const;

    Room* CurrentRoom() const { return room.Get(); }
    const RoomInfo* CurrentRange() const { return roomInfo; }
    const std::shared_ptr<EnemiesPreset>& Enemies() const { return enemies; }
    NextRoomPortal* Portal() const { return portal.Get(); }
    SpawnController* Spawner() const { return spawnController.Get(); }
    bool RoomLoading() const { return roomLoading; }
    bool BattleEnding() const { return static_cast<bool>(gameOverDelay); }
    // Every room of the map has been cleared; no battle is offered.
    bool Finished() const { return finished; }
    // The map progress to keep: the cleared room on a success, the one before on a failure or
    // when leaving, and the last room once the map is finished.
    int ProgressToRecord(bool success) const;
    const std::vector<std::shared_ptr<EnemiesPreset>>& UsedBosses() const { return usedBosses; }
    const std::vector<engine::Handle<Room>>& RolledRooms() const { return rolledRooms; }
    const std::vector<std::shared_ptr<EnemiesPreset>>& RolledEnemies() const {
        return rolledEnemies;
    }
    int LastRoomId() const;

    std::vector<engine::Vector3> SpawnPoints;

private:
    engine::Routine RoomChange(engine::Handle<Room> oldRoom);
    engine::Routine GameOverAfterDelay(bool nextRoom);
    void PlaceHero();
    void RoomCleared();

    int roomId = 0;
    // The room of the last success, which the hero may already have left by the portal.
    int clearedRoomId = 0;
    engine::Handle<Room> room;
    const RoomPull* roomPull = nullptr;
    const RoomInfo* roomInfo = nullptr;
    std::shared_ptr<EnemiesPreset> enemies;
    std::vector<engine::Handle<Room>> rolledRooms;
    std::vector<std::shared_ptr<EnemiesPreset>> rolledEnemies;
    engine::RoutineHandle roomChange;
    bool roomLoading = false;
    engine::Handle<NextRoomPortal> portal;
    std::vector<std::shared_ptr<EnemiesPreset>> usedBosses;
    engine::Handle<SpawnController> spawnController;
    engine::RoutineHandle gameOverDelay;
    bool finished = false;
};

}  // namespace Game
