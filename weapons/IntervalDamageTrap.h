#pragma once
// A trap whose zone damages everything inside every interval.

#include "combat/Damage.h"
#include "weapons/Trap.h"

namespace Game {

class IntervalDamageTrap : public Trap {
public:
    SF_TYPE_NAME()

    Damage damage;
    float interval = 0.5f;

    void ZoneInit() override;
};

}  // namespace Game
