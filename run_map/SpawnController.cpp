/*
 * Turns a preset's rows into enemies standing in a room. Spawn copies what it needs of the range
 * and hands over to StartSpawn, which sends the preset's own rows through SpawnWave; there each
 * row gets a unit from the pool, a point from SpawnPoint and its parameters through Init.
 * StartSpawn and SpawnWave are virtual, so a subclass can add later waves and keep the placing.
 * The room number has to be set before Spawn, because the difficulty is counted from it.
 */
#include "run_map/SpawnController.h"

#include <cmath>
#include <span>

#include "enemies/BaseEnemy.h"
#include "enemies/EnemiesController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "run_map/MapInfo.h"

namespace Game {

namespace {
constexpr int kWalkable = 1;
constexpr float kSnapRadius = 5;
constexpr float kKeepFromStart = 3;
constexpr float kFallbackSpread = 3;

// Leaves the point untouched when no mesh is near, so SpawnPoint can ignore the result and go on
// with what it had.
bool Snap(engine::Vector3& point) {
    engine::NavMeshHit hit;
    if (!engine::Navigation::SamplePosition(point, hit, kSnapRadius, kWalkable)) return false;
    point = hit.position;
    return true;
}

// Height is left out, so a raised point is no farther away than a flat one.
float GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

engine::Vector3 SpawnController::SpawnPoint(const Room& room, engine::Vector3 relative) {
    const engine::Vector3 centre = room.CenterPosition();
    const float halfWidth = room.Width() * 0.5f, halfLength = room.Length() * 0.5f;
    engine::Vector3 point{centre.x + relative.x * halfWidth, centre.y,
                          centre.z + relative.z * halfLength};
    Snap(point);
    // A hair of slack: a row on the very edge stays when the mesh has no point nearer.
    const float slack = 1e-4f;
    // Written so that a point that is not a number counts as outside.
    const bool outside = !(std::abs(point.x - centre.x) <= halfWidth + slack &&
                           std::abs(point.z - centre.z) <= halfLength + slack);
    // Checked after the snap, because snapping can itself carry a point out of the room or towards
    // the entry.
    if (outside || GroundDistance(point, room.StartPosition()) < kKeepFromStart) {
        point = centre + engine::Vector3{engine::Random::Range(-kFallbackSpread, kFallbackSpread), 0,
                                         engine::Random::Range(-kFallbackSpread, kFallbackSpread)};
        Snap(point);
    }
    return point;
}

ISpawnAnimator* SpawnController::Animator() const {
    return dynamic_cast<ISpawnAnimator*>(spawnAnimator.Get());
}

void SpawnController::Spawn(std::shared_ptr<EnemiesPreset> preset, Room* spawnRoom,
                            const RoomInfo* info) {
    enemies = std::move(preset);
    room = spawnRoom;
    hasRange = info != nullptr;
    difficulty = info ? info->Difficulty : Difficulty{};
    dropMoney = info ? info->EnemiesDropMoney : 0.0f;
    fromRoomId = info ? info->FromRoomId : 0;
    if (!spawnAnimator) {
        if (auto* found = GetGameObject().GetComponentInChildren<ISpawnAnimator>(true))
            spawnAnimator = dynamic_cast<engine::Component*>(found);
    }
    if (!enemies) {
        spawnEnd = true;
        return;
    }
    // Set before StartSpawn, which has the last word: here it ends the spawning at once, while the
    // wave version leaves it open as long as waves remain.
    spawnEnd = false;
    StartSpawn();
}

void SpawnController::StartSpawn() {
    SpawnWave(enemies->Enemies, spawnAnimationOnFirstWave);
    spawnEnd = true;
}

void SpawnController::SpawnWave(const std::vector<EnemyRow>& rows, bool useAnimation) {
    if (rows.empty()) return;
    Room* target = room.Get();
    if (!target) {
        engine::Log::Error("enemies cannot be placed: the battle has no room");
        return;
    }
    const engine::Vector3 look = target->StartPosition();
    // Counted from the range's first room: room 9 of a range starting at 7 asks for step 2.
    const std::vector<ParamsManager::ParamValue> scaled =
        hasRange ? difficulty.Get(roomId - fromRoomId) : std::vector<ParamsManager::ParamValue>{};
    ISpawnAnimator* animator = useAnimation ? Animator() : nullptr;
    EnemiesController* pool = EnemiesController::Instance();
    if (!pool) return;
    for (const EnemyRow& row : rows) {
        if (!row.EnemyPrefab) continue;
        BaseEnemy* enemy = pool->Get(row.EnemyPrefab);
        if (!enemy) continue;
        engine::GameObject& unit = enemy->GetGameObject();
        const engine::Vector3 point = SpawnPoint(*target, row.Position);
        if (!animator) {
            engine::Transform& t = unit.GetTransform();
            t.SetPosition(point);
            engine::Vector3 toStart = look - point;
            // Flattened so the unit turns without tilting; a unit standing on the start has no
            // direction and keeps its rotation.
            toStart.y = 0;
            if (toStart.SqrMagnitude() > 1e-8f) t.SetRotation(engine::Quaternion::LookRotation(toStart));
        }
        // Started before the animator takes it, so a unit killed during its fall stays dead.
        enemy->Init(std::span<const ParamsManager::ParamValue>(scaled), dropMoney);
        if (animator) animator->Spawn(unit, point, look);
    }
}

}  // namespace Game
