#pragma once

#include "platform/core/Math.h"

namespace Game {

// The unit's targeting component (the weapon controller).
class ITargetting {
public:
    virtual ~ITargetting() = default;
    virtual bool HasTarget() const = 0;
    virtual engine::Vector3 TargetPosition() const = 0;
    virtual bool MoveLocked() const = 0;
};

}  // namespace Game
