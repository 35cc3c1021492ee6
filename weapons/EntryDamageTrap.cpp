/*
 * Starts the trap's zone with no time limit and the trap's damage; when ZoneAs yields no
 * EntryDamageZone, the plain Trap setup runs instead.
 */
#include "weapons/EntryDamageTrap.h"

#include "platform/scene/Transform.h"
#include "weapons/EntryDamageZone.h"

namespace Game {

void EntryDamageTrap::ZoneInit() {
    if (auto* z = ZoneAs<EntryDamageZone>())
        z->Init(z->GetTransform().Position(), this, Zone::Unlimited, damage);
    else
        Trap::ZoneInit();
}

}  // namespace Game
