#pragma once
// Places a battle's enemies: every row of the preset at once. SpawnEnd tells the map and the run
// state whether more enemies are still to come.

#include <memory>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/templates/Registry.h"
#include "platform/scene/Object.h"
#include "run_map/EnemiesPreset.h"
#include "run_map/ISpawnAnimator.h"
#include "run_map/Room.h"
#include "run_map/RoomInfo.h"

namespace Game {

class SpawnController : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    bool spawnAnimationOnFirstWave = false;
    // Looked up among the children on the first Spawn when not set.
    engine::Handle<engine::Component> spawnAnimator;

    // What the waves need of the range (difficulty, money) is copied: nothing is kept that the
    // map could change or drop while a battle runs.
    virtual void Spawn(std::shared_ptr<EnemiesPreset> preset, Room* room,
                       const RoomInfo* roomInfo);
    bool SpawnEnd() const { return spawnEnd; }
    // The room number the difficulty is counted from (the map's current room).
    void SetRoomNum(int id) { roomId = id; }
    // No further group is placed (leaving the battle for the hangar).
    virtual void StopSpawning() { spawnEnd = true; }

    // Where a row at a room-relative position lands: on the walkable mesh, inside the room and
    // away from the hero's entry, else near the centre.
    static engine::Vector3 SpawnPoint(const Room& room, engine::Vector3 relative);

protected:
    virtual void StartSpawn();
    virtual void SpawnWave(const std::vector<EnemyRow>& rows, bool useAnimation);
    ISpawnAnimator* Animator() const;

    std::shared_ptr<EnemiesPreset> enemies;
    engine::Handle<Room> room;
    bool hasRange = false;
    Difficulty difficulty;
    float dropMoney = 0;
    int fromRoomId = 0;
    int roomId = 0;
    bool spawnEnd = true;
};

}  // namespace Game
