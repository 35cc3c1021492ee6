#pragma once
// One shot as a bullet flies it: where it starts and goes, what it deals and for whom. Each
// bullet of a shot gets its own copy (its penetrations and ricochets are used up as it flies).

#include <cstdint>
#include <memory>

#include "combat/Damage.h"
#include "combat/Destroyable.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace Data::Items {
class ShootWeaponParams;
}

namespace Game::Bullets {

class BulletParams {
public:
    using WeaponPtr = std::shared_ptr<const Data::Items::ShootWeaponParams>;

    engine::Vector3 StartPosition{};
    engine::Vector3 Velocity{};
    engine::Vector3 EndPosition{};
    // A homing bullet steers to it every frame.
    engine::Handle<Destroyable> Target;
    float Speed = 0;
    float Range = 0;
    Game::Damage Damage;
    engine::Handle<Destroyable> Sender;
    // Shared with the weapon, so a bullet still flying when the weapon is gone reads it safely.
    WeaponPtr WeaponParams;
    float CriticalChance = 0;
    float PushForce = 0;
    int32_t Penetrating = 0;
    int32_t Ricochets = 0;

    BulletParams() = default;
    BulletParams(const BulletParams&) = default;
    BulletParams& operator=(const BulletParams&) = default;

    // Aimed at a point, or (isDirection) along a direction. The end is cut to the range.
    BulletParams(engine::Vector3 startPosition, engine::Vector3 endPosition, bool isDirection,
                 float speed, const Game::Damage& damage, Destroyable* sender, float range,
                 int32_t penetrating, int32_t ricochets, WeaponPtr weapon, float criticalChance,
                 float pushForce);
    // Homing on a target.
    BulletParams(engine::Vector3 startPosition, Destroyable* target, float speed,
                 const Game::Damage& damage, Destroyable* sender, float range,
                 int32_t penetrating, int32_t ricochets, WeaponPtr weapon, float criticalChance,
                 float pushForce);
    // The common fields only.
    BulletParams(engine::Vector3 startPosition, float speed, const Game::Damage& damage,
                 Destroyable* sender, float range, int32_t penetrating, int32_t ricochets,
                 WeaponPtr weaponParams, float criticalChance, float pushForce);
};

}  // namespace Game::Bullets
