/*
 * Turns a kind's chosen point into timed walking along a path. Each target request counts both
 * timers down by one physics step, plans a new path when the step is due, and returns the next
 * corner not yet reached, or the own position while standing.
 */
#include "enemies/StepMover.h"

#include <algorithm>

#include "enemies/BaseEnemy.h"
#include "platform/core/Time.h"

namespace Game {

using engine::Vector3;

void StepMover::Init(BaseEnemy* enemy) {
    MoveController::Init(enemy);
    nextStep = std::min(0.5f, stepInterval);
    stepTimeLength = 0;
    targetPoint = OwnPosition();
    // Cleared, not replaced: the corner buffer is kept from life to life.
    targetPositionPath.Clear();
    targetPositionPath.Reserve(PathCapacity);
    corner = 0;
}

Vector3 StepMover::GetTargetPosition() {
    const float dt = engine::Time::FixedDeltaTime();
    nextStep -= dt;
    stepTimeLength -= dt;
    const Vector3 here = OwnPosition();
    if (nextStep < 0) {
        targetPoint = GetNewPoint();
        // GetNewPoint may have used this buffer for its own trials, so the path is computed
        // afresh.
        FindPath(here, targetPoint, targetPositionPath);
        corner = 0;
        stepTimeLength = stepTime;
        // With 2 s walking and 3 s standing, steps start 5 s apart.
        nextStep = stepInterval + stepTime;
    }
    const auto& corners = targetPositionPath.Corners();
    const int count = static_cast<int>(corners.size());
    if (stepTimeLength >= 0 && count > 1) {
        while (corner < count &&
               (corners[static_cast<size_t>(corner)] - here).SqrMagnitude() < CornerReachedSqr)
            ++corner;
        if (corner < count) return corners[static_cast<size_t>(corner)];
    }
    return here;
}

}  // namespace Game
