/*
 * Plays the configured effect through the shared effects pool at the component's own position.
 */
#include "combat/TeleportEffect.h"

#include "combat/IEffectsPool.h"
#include "platform/scene/GameObject.h"

namespace Game {

void TeleportEffect::Show() {
    if (teleportEffect) IEffectsPool::Current().Show(teleportEffect, GetTransform().Position());
}

}  // namespace Game
