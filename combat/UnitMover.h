#pragma once
// The unit's mover, as far as hits need it; the movement itself builds on this class.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace Game {

class UnitMover : public engine::Behaviour {
public:
    const char* TypeName() const override { return "UnitMover"; }
    // Knock-back from a hit; the base mover ignores it.
    virtual void Kick(float /*force*/, engine::Vector3 /*direction*/) {}
};

}  // namespace Game
