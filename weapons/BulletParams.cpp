/*
 * Fills in one shot from what the caller knows: a point, a direction or a target. The two aiming
 * constructors first hand the common fields to the plain one, then work out the velocity and the
 * end point. A launched bullet keeps its own copy of the result.
 */
#include "weapons/BulletParams.h"

#include <utility>

namespace Game::Bullets {

// Velocity, EndPosition and Target keep their defaults here, so a caller using this constructor
// directly has to set the course itself.
BulletParams::BulletParams(engine::Vector3 startPosition, float speed, const Game::Damage& damage,
                           Destroyable* sender, float range, int32_t penetrating,
                           int32_t ricochets, WeaponPtr weaponParams, float criticalChance,
                           float pushForce)
    : StartPosition(startPosition),
      Speed(speed),
      Range(range),
      Damage(damage),
      Sender(sender),
      WeaponParams(std::move(weaponParams)),
      CriticalChance(criticalChance),
      PushForce(pushForce),
      Penetrating(penetrating),
      Ricochets(ricochets) {}

BulletParams::BulletParams(engine::Vector3 startPosition, engine::Vector3 endPosition,
                           bool isDirection, float speed, const Game::Damage& damage,
                           Destroyable* sender, float range, int32_t penetrating,
                           int32_t ricochets, WeaponPtr weapon, float criticalChance,
                           float pushForce)
    : BulletParams(startPosition, speed, damage, sender, range, penetrating, ricochets,
                   std::move(weapon), criticalChance, pushForce) {
    // Here endPosition is read as a direction and its length does not matter: (0, 0, 3) at speed
    // 10 gives a velocity of (0, 0, 10).
    if (isDirection) {
        const engine::Vector3 dir = endPosition.Normalized();
        Velocity = dir * speed;
        EndPosition = dir * range;
        return;
    }
    const engine::Vector3 offset = endPosition - startPosition;
    const engine::Vector3 dir = offset.Normalized();
    Velocity = dir * speed;
    // With a range of 10, a point 8 units away is kept, while one 12 units away is pulled back
    // along the line to 10.
    EndPosition = offset.Magnitude() <= range ? endPosition : startPosition + dir * range;
}

BulletParams::BulletParams(engine::Vector3 startPosition, Destroyable* target, float speed,
                           const Game::Damage& damage, Destroyable* sender, float range,
                           int32_t penetrating, int32_t ricochets, WeaponPtr weapon,
                           float criticalChance, float pushForce)
    : BulletParams(startPosition, speed, damage, sender, range, penetrating, ricochets,
                   std::move(weapon), criticalChance, pushForce) {
    // A null target leaves the velocity and the end point at zero. Otherwise both come from where
    // the target's centre is now, and the end point is not cut to the range.
    Target = target;
    if (target) {
        EndPosition = target->Center();
        Velocity = (EndPosition - startPosition).Normalized() * speed;
    }
}

}  // namespace Game::Bullets
