#pragma once
// Chases the hero in steps: each step heads to where the hero stood when it began.

#include "enemies/StepMover.h"

namespace Game {

class FollowMover : public StepMover {
public:
    SF_TYPE_NAME()

    // Closer than this (squared) to the hero, the follower stays put.
    static constexpr float CloseSqr = 0.2f;

    engine::Vector3 GetNewPoint() override;
};

}  // namespace Game
