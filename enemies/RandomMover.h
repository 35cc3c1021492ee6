#pragma once
// Wanders: each step heads to a reachable point at a random length and heading.

#include "enemies/StepMover.h"

namespace Game {

class RandomMover : public StepMover {
public:
    SF_TYPE_NAME()

    static constexpr int MaxAttempts = 21;

    float stepMin = 2;
    float stepMax = 5;

    engine::Vector3 GetNewPoint() override;
};

}  // namespace Game
