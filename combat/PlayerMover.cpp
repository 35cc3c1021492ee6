/*
 * Compares the moving state before and after the base mover's step and acts only when it flips: a
 * start shows the marker, a stop hides it and recomputes the turning speed.
 */
#include "combat/PlayerMover.h"

#include <algorithm>
#include <limits>

#include "combat/BaseUnit.h"
#include "combat/IMoveMarker.h"
#include "weapons/WeaponController.h"

namespace Game {

void PlayerMover::FixedUpdate() {
    const bool wasMoving = isMoving;
    UnitMover::FixedUpdate();
    if (wasMoving && !isMoving) {
        IMoveMarker::Current().HideForward();
        RefreshRotateSpeed();
    } else if (!wasMoving && isMoving) {
        IMoveMarker::Current().ShowForward(GetTransform(), moveDirection);
    }
}

void PlayerMover::RefreshRotateSpeed() {
    // Saved once, because rotateSpeed is overwritten below and a later read would take a raised
    // speed for the authored one.
    if (defaultRotateSpeed < 0) defaultRotateSpeed = rotateSpeed;
    BaseUnit* unit = unitController.Get();
    const Game::WeaponController* targetting = unit ? unit->WeaponController() : nullptr;
    const float prepare = targetting ? targetting->MinPreparationTime() : 1.0f;
    // A weapon that aims in no time makes the turn instant.
    const float needed =
        prepare > 0 ? 190.0f / prepare : std::numeric_limits<float>::infinity();
    // An aiming time of 0.5 needs 190 / 0.5 = 380; a higher authored speed is kept.
    rotateSpeed = std::max(defaultRotateSpeed, needed);
}

}  // namespace Game
