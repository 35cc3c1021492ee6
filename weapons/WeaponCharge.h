#pragma once
// A dash: the owner's mover rushes it towards the target or the aimed point.

#include "weapons/AbilityObject.h"

namespace Game {

class WeaponCharge : public AbilityObject {
public:
    SF_TYPE_NAME()

    float maxChargeDistance = 4;
    // Units per second; content must give more than 0.
    float chargeSpeed = 10;
    float cooldown = 5;

    float Cooldown() const override { return cooldown; }

protected:
    float UseAction(TargetInfo& targetInfo, int step) override;
};

}  // namespace Game
