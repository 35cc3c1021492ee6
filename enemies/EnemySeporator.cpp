/*
 * Subscribes to the death of the enemy on the same object and, when it comes, takes the pieces
 * from the pool. Each piece is placed at the dead body's pose, started, then kicked outwards.
 */
#include "enemies/EnemySeporator.h"

#include "combat/UnitMover.h"
#include "enemies/BaseEnemy.h"
#include "enemies/EnemiesController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Game {

void EnemySeporator::Awake() {
    if (subscribed) return;
    if (BaseEnemy* enemy = GetGameObject().GetComponent<BaseEnemy>()) {
        enemy->OnDie.AddListener(
            engine::Delegate<void(Destroyable*, Destroyable*)>::Bind(this, &EnemySeporator::Spawn));
        subscribed = true;
    }
}

// Turns forward about the up axis to the middle of the piece's equal share of the circle: 2 pieces
// fly at 90 and 270 degrees, 3 at 60, 180 and 300. The count must not be 0.
engine::Vector3 EnemySeporator::PieceDirection(engine::Vector3 forward, int i, int count) {
    const float degrees = 360.0f / static_cast<float>(count) * (static_cast<float>(i) + 0.5f);
    return engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up()) * forward;
}

void EnemySeporator::Spawn(Destroyable* who, Destroyable*) {
    if (!enemyPrefab || count <= 0) return;
    EnemiesController* pool = EnemiesController::Instance();
    if (!pool) return;
    const engine::Transform& t = GetTransform();
    const engine::Vector3 position = t.Position();
    const engine::Quaternion rotation = t.Rotation();
    const engine::Vector3 forward = t.Forward();
    auto* dead = dynamic_cast<BaseEnemy*>(who);
    for (int i = 0; i < count; ++i) {
        BaseEnemy* piece = pool->Get(enemyPrefab);
        if (!piece) return;
        piece->GetTransform().SetPositionAndRotation(position, rotation);
        // Each piece gets the whole drop money, not a share of it.
        if (dead)
            piece->Init(dead->Difficulty(), dead->DropMoney());
        else
            piece->Init();
        if (UnitMover* m = piece->Mover()) m->Kick(kickForce, PieceDirection(forward, i, count));
    }
}

}  // namespace Game
