/*
 * Keeps the enemy as a handle, which Owner resolves on every call.
 */
#include "enemies/MoveController.h"

#include "enemies/BaseEnemy.h"

namespace Game {

void MoveController::Init(BaseEnemy* enemy) {
    owner = enemy;
}

BaseEnemy* MoveController::Owner() const {
    return owner.Get();
}

}  // namespace Game
