#pragma once

#include "platform/core/Math.h"

namespace Game {

class BaseUnit;

// The unit's targeting component (the weapon controller).
class ITargetting {
public:
    virtual ~ITargetting() = default;
    virtual bool HasTarget() const = 0;
    virtual engine::Vector3 TargetPosition() const = 0;
    virtual bool MoveLocked() const = 0;
    // Shortest aiming time among the weapons in use (at most 1 s).
    virtual float MinPreparationTime() const { return 1; }
    // Called by the hero's Init with the hero, after its parameters and mover are set.
    virtual void Init(BaseUnit& /*unit*/) {}
};

}  // namespace Game
