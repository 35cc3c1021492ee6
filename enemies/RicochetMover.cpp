/*
 * Keeps a heading and reports a target far along it; a wall contact mirrors the heading, so the
 * next target already lies on the new course.
 */
#include "enemies/RicochetMover.h"

#include "enemies/BaseEnemy.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"

namespace Game {

using engine::Vector3;

void RicochetMover::Init(BaseEnemy* enemy) {
    // The heading comes from the enemy's forward, so the enemy is known first.
    enemyController = enemy;
    if (RandomStartDirection) StartDirection = RandomHeading();
    // Set before the base Init, which gives the mover a callback that reads it.
    direction = StartDirection;
    MoveController::Init(enemy);
}

Vector3 RicochetMover::GetTargetPosition() {
    return OwnPosition() + direction * Ahead;
}

Vector3 RicochetMover::Reflect(Vector3 heading, Vector3 normal) {
    const Vector3 n = normal.Normalized();
    if (n.SqrMagnitude() < 1e-12f) return heading;
    // Heading (1,0,1) against normal (-1,0,0): the dot is -1, so the result is (-1,0,1).
    return heading - n * (2 * Vector3::Dot(heading, n));
}

void RicochetMover::OnCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject.Get();
    if (!other || other->Layer() != WallLayer || collision.contactCount < 1) return;
    direction = Reflect(direction, collision.GetContact(0).normal);
}

}  // namespace Game
