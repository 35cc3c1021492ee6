#pragma once
// What fires a unit's bullets, as the parameter manager hears it to relay shots to perks.

#include "combat/Destroyable.h"
#include "platform/core/Event.h"

namespace Game::Bullets {
class BulletBase;
// BulletBase names it as its nested BulletParams.
class BulletParams;
}  // namespace Game::Bullets

namespace Game {

// What fires the unit's bullets (the weapon controller).
class IShotSource {
public:
    virtual ~IShotSource() = default;
    virtual engine::Event<Bullets::BulletBase&, Bullets::BulletParams&>& ShootEvent() = 0;
};

}  // namespace Game
