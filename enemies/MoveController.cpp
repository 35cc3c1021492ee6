/*
 * Connects an enemy's movement pattern to the unit mover that walks it. Init hands the mover
 * callbacks into this controller; when asked, they return a direction or a point built from the
 * kind's GetTargetPosition, or stand-still values while the enemy is held. The rest are helpers
 * for the kinds: own pose, random headings and paths over the walkable mesh.
 */
#include "enemies/MoveController.h"

#include <string>

#include "combat/UnitMover.h"
#include "enemies/BaseEnemy.h"
#include "enemies/JumpMover.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/GameObject.h"
#include "weapons/WeaponController.h"

namespace Game {

using engine::Vector3;

void MoveController::Init(BaseEnemy* enemy) {
    enemyController = enemy;
    UnitMover* mover = enemy ? enemy->Mover() : nullptr;
    if (!mover) return;
    // Each source captures only this controller, which keeps it in std::function's small
    // buffer: no allocation per spawn.
    if (auto* jump = dynamic_cast<JumpMover*>(mover))
        jump->jumpPosition = [this]() { return MovePosition(); };
    // The mover calls back through a bare pointer, so this controller must live as long as the
    // mover uses it.
    mover->Init(enemy, [this]() { return MoveDirection(); });
}

bool MoveController::Held() const {
    const BaseEnemy* enemy = enemyController.Get();
    // A lost owner counts as held, so the callbacks return stand-still values.
    if (!enemy || enemy->Health.Value < MinHealth) return true;
    const Game::WeaponController* weapons = enemy->WeaponController();
    return weapons && weapons->MoveLocked();
}

Vector3 MoveController::MoveDirection() {
    // Asked while held, the stepping kinds' clocks would run on with nobody walking.
    if (Held()) return {};
    return GetTargetPosition() - OwnPosition();
}

Vector3 MoveController::MovePosition() {
    // Standing still is the own position here, since a zero point would be a real place to jump
    // to.
    if (Held()) return OwnPosition();
    return GetTargetPosition();
}

Vector3 MoveController::OwnPosition() const {
    const BaseEnemy* enemy = enemyController.Get();
    return enemy ? enemy->GetTransform().Position() : GetTransform().Position();
}

Vector3 MoveController::OwnForward() const {
    const BaseEnemy* enemy = enemyController.Get();
    return enemy ? enemy->GetTransform().Forward() : GetTransform().Forward();
}

Vector3 MoveController::Turned(Vector3 v, float degrees) {
    return engine::Quaternion::AngleAxis(degrees, Vector3::Up()) * v;
}

Vector3 MoveController::RandomHeading() const {
    return Turned(OwnForward(), static_cast<float>(engine::Random::Range(0, 360)));
}

bool MoveController::FindPath(Vector3 from, Vector3 to, engine::NavMeshPath& path) {
    return engine::Navigation::CalculatePath(from, to, WalkableMask, path);
}

float MoveController::PathLength(Vector3 from, const engine::NavMeshPath& path) {
    float sum = 0;
    Vector3 at = from;
    for (const Vector3& c : path.Corners()) {
        // From (0,0,0) through corners (0,0,0), (3,0,0) and (3,0,4) this adds 0 + 3 + 4 = 7.
        sum += Vector3::Distance(at, c);
        at = c;
    }
    return sum;
}

void MoveController::LogNoWay() const {
    const BaseEnemy* enemy = enemyController.Get();
    const std::string& name = enemy ? enemy->GetGameObject().Name() : GetGameObject().Name();
    engine::Log::Info(name + ": Way can not be found");
}

}  // namespace Game
