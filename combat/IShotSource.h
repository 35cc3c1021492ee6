#pragma once
// Roles through which the parameter manager relays a unit's shots and bullet hits to perks,
// without knowing the weapon and bullet classes that play them.

#include "combat/Destroyable.h"
#include "platform/core/Event.h"

namespace Game::Bullets {
class BulletBase;
// BulletBase names it as its nested BulletParams.
class BulletParams;
}  // namespace Game::Bullets

namespace Game {

// A relayed bullet: its hit and hide events.
class IRelayedBullet {
public:
    virtual ~IRelayedBullet() = default;
    virtual engine::Event<Bullets::BulletBase&, Destroyable::HitInfo&>& HitEvent() = 0;
    virtual engine::Event<Bullets::BulletBase&>& HideEvent() = 0;
};

// What fires the unit's bullets (the weapon controller).
class IShotSource {
public:
    virtual ~IShotSource() = default;
    virtual engine::Event<Bullets::BulletBase&, Bullets::BulletParams&>& ShootEvent() = 0;
    // The bullet's relay role; the weapon side knows the bullet class (it answers `bullet`).
    virtual IRelayedBullet* Relay(Bullets::BulletBase& bullet) = 0;
};

}  // namespace Game
