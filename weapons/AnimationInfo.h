#pragma once
// One way the hero holds a weapon: the animator's id for the pose and, when the hand is placed
// by IK, the hand's offset from the shoulder and its angles in the unit's frame.

#include <cstdint>

#include "platform/core/Math.h"

namespace Game {

class AnimationInfo {
public:
    int32_t AnimationID = 0;
    bool UseIK = false;
    engine::Vector3 Position{};
    engine::Vector3 Angle{};
};

}  // namespace Game
