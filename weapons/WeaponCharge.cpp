/*
 * Turns a use into one dash: takes the vector to the target, to the aimed point or along the aimed
 * direction, and hands the owner's mover a velocity and the time to cover it.
 */
#include "weapons/WeaponCharge.h"

#include "combat/BaseUnit.h"
#include "combat/UnitMover.h"

namespace Game {

using engine::Vector3;

float WeaponCharge::UseAction(TargetInfo& info, int step) {
    if (step > 0) return -1;
    const engine::Transform* muzzle = info.ShootPoint.Get();
    const Vector3 from = muzzle ? muzzle->Position() : GetTransform().Position();
    Vector3 v;
    if (const Destroyable* target = info.Target.Get())
        v = target->GetTransform().Position() - from;
    else if (TargettingType != TargettingTypeEnum::Direction)
        v = info.EndPoint - from;
    else
        v = info.EndPoint.Normalized() * maxChargeDistance;
    const float distance = v.Magnitude();
    // Nowhere to go (the velocity would be 0/0), or a speed the content check refuses.
    if (distance < 1e-6f || !(chargeSpeed > 0)) return -1;
    // A vector 4 long at chargeSpeed 10 takes 0.4 s, and v / t is then 10 long.
    const float t = distance / chargeSpeed;
    auto* unit = dynamic_cast<BaseUnit*>(owner.Get());
    if (UnitMover* mover = unit ? unit->Mover() : nullptr) mover->Charge(v / t, t);
    return t;
}

}  // namespace Game
