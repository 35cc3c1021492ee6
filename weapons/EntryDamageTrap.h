#pragma once
// A trap whose zone damages each target once, as it steps in.

#include "combat/Damage.h"
#include "weapons/Trap.h"

namespace Game {

class EntryDamageTrap : public Trap {
public:
    SF_TYPE_NAME()

    Damage damage;

    void ZoneInit() override;
};

}  // namespace Game
