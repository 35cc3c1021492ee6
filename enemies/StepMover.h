#pragma once
// Walks in steps: waits, then walks for stepTime along a path to a point its kind chooses,
// stands for stepInterval, and so on. A step ends by time, whether or not the point was reached.

#include "enemies/MoveController.h"

namespace Game {

class StepMover : public MoveController {
public:
    SF_TYPE_NAME()

    float stepTime = 2;
    float stepInterval = 3;
    float nextStep = 0;
    float stepTimeLength = 0;
    engine::Vector3 targetPoint{};
    engine::NavMeshPath targetPositionPath;
    int corner = 0;

    void Init(BaseEnemy* enemy) override;
    engine::Vector3 GetTargetPosition() override;
    // The goal of the next step.
    virtual engine::Vector3 GetNewPoint() = 0;

    // Within this distance (squared) of a corner the walk goes on to the next one.
    static constexpr float CornerReachedSqr = 0.25f;
};

}  // namespace Game
