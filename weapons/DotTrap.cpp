/*
 * Starts the trap's zone with no time limit, handing over the trap's damage, interval and dotTime;
 * when ZoneAs yields no DotZone, the plain Trap setup runs instead.
 */
#include "weapons/DotTrap.h"

#include "platform/scene/Transform.h"
#include "weapons/DotZone.h"

namespace Game {

void DotTrap::ZoneInit() {
    if (auto* z = ZoneAs<DotZone>())
        z->Init(z->GetTransform().Position(), this, Zone::Unlimited, dotTime, damage, interval);
    else
        Trap::ZoneInit();
}

}  // namespace Game
