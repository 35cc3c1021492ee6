/*
 * Starts the trap's zone with no time limit and the trap's damage and interval; when ZoneAs yields
 * no DamageZone, the plain Trap setup runs instead.
 */
#include "weapons/IntervalDamageTrap.h"

#include "platform/scene/Transform.h"
#include "weapons/DamageZone.h"

namespace Game {

void IntervalDamageTrap::ZoneInit() {
    if (auto* z = ZoneAs<DamageZone>())
        z->Init(z->GetTransform().Position(), this, Zone::Unlimited, damage, interval);
    else
        Trap::ZoneInit();
}

}  // namespace Game
