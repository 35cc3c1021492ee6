/*
 * Matches the owner's recharger component to ReloadTime: added when first needed, initialised
 * again on later calls, and stopped rather than removed when the shield must not recharge.
 */
#include "combat/Shield.h"

#include "combat/Alive.h"
#include "combat/ShieldRecharger.h"
#include "platform/scene/GameObject.h"

namespace Game {

void Shield::StartRecharger(Alive& owner) const {
    ShieldRecharger* recharger = owner.GetGameObject().GetComponent<ShieldRecharger>();
    const bool recharges = ReloadTime >= minConst;
    if (!recharger) {
        if (recharges) owner.GetGameObject().AddComponent<ShieldRecharger>().Init(owner);
        return;
    }
    if (recharges)
        recharger->Init(owner);
    else
        recharger->Stop();
}

}  // namespace Game
