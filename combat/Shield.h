#pragma once

#include "combat/Health.h"

namespace Game {

class Alive;

// Absorbs damage before health and recharges after a quiet spell.
class Shield : public Health {
public:
    using Health::Health;

    // Seconds without hits before recharging starts.
    float ReloadDelay = 0;
    // Seconds for a full recharge from empty; below minConst the shield never recharges.
    float ReloadTime = 0;

    void StartRecharger(Alive& owner) const;
};

}  // namespace Game
