#pragma once
// A trap whose zone sets whoever steps in burning for dotTime after they leave.

#include "combat/Damage.h"
#include "weapons/Trap.h"

namespace Game {

class DotTrap : public Trap {
public:
    SF_TYPE_NAME()

    Damage damage;
    float interval = 0.5f;
    float dotTime = 2;

    void ZoneInit() override;
};

}  // namespace Game
