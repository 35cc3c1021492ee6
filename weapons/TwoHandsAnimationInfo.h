#pragma once
// Held in the right hand with the left hand on the weapon, at LeftHandPoint.

#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "weapons/AnimationInfo.h"

namespace Game {

class TwoHandsAnimationInfo : public AnimationInfo {
public:
    engine::Handle<engine::Transform> LeftHandPoint;
};

}  // namespace Game
