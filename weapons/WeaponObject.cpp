/*
 * Turns one use of a weapon into a timed burst of pooled bullets. UseAction runs once per step:
 * step 0 builds shotParams from the weapon's and the owner's numbers, and later steps reuse them.
 * Each step calls DoShoot once per bullet, which aims a private copy, takes a bullet from the
 * pool, tells the OnShoot listeners and launches it. SharedParams gives the bullets an unchanging
 * copy of the weapon's parameters, replaced and never edited when those change.
 */
#include "weapons/WeaponObject.h"

#include <algorithm>
#include <cmath>

#include "combat/ParamsManager.h"
#include "platform/core/Random.h"
#include "weapons/BulletBase.h"
#include "weapons/BulletsController.h"
#include "weapons/Trajectory.h"

namespace Game {

using engine::Transform;
using engine::Vector3;

namespace {
// Fan angles smaller than this count as no fan, so such a shot gets no fan offset or turn.
constexpr float Epsilon = 1e-6f;

// A random offset on the ground plane, each axis within [-a, a].
Vector3 GroundJitter(float a) {
    // The sine of a negative fan angle makes a negative; the absolute value keeps the lower bound
    // of Range below the upper.
    a = std::abs(a);
    return {engine::Random::Range(-a, a), 0, engine::Random::Range(-a, a)};
}
}  // namespace

void WeaponObject::SetParams(const Data::Items::ShootWeaponParams& params) {
    weaponParams = params;
    sharedParams = std::make_shared<const Data::Items::ShootWeaponParams>(weaponParams);
}

namespace {
// Compares exactly, so even a tiny change makes a new copy. A field left out of this list can
// change in place without bullets seeing it.
bool Same(const Data::Items::ShootWeaponParams& a, const Data::Items::ShootWeaponParams& b) {
    return a.Damage.Value == b.Damage.Value && a.Damage.Element == b.Damage.Element &&
           a.Cooldown == b.Cooldown && a.PushForce == b.PushForce &&
           a.CriticalChance == b.CriticalChance && a.Range == b.Range &&
           a.BurstVolume == b.BurstVolume && a.BurstScatter == b.BurstScatter &&
           a.BurstInterval == b.BurstInterval && a.Bullets == b.Bullets &&
           a.BulletsSector == b.BulletsSector && a.BulletSpeed == b.BulletSpeed &&
           a.Penetrating == b.Penetrating && a.Ricochets == b.Ricochets;
}
}  // namespace

const WeaponObject::BulletParams::WeaponPtr& WeaponObject::SharedParams() {
    // Copied again only when the parameters were changed in place since the last shot; bullets
    // still flying keep the copy they were fired with.
    if (!sharedParams || !Same(*sharedParams, weaponParams))
        sharedParams = std::make_shared<const Data::Items::ShootWeaponParams>(weaponParams);
    return sharedParams;
}

void WeaponObject::Init(Destroyable* unit, engine::Animator* skinAnimator) {
    AbilityObject::Init(unit, skinAnimator);
    SharedParams();
}

void WeaponObject::ShowTrajectory(Transform& point) {
    if (Bullets::Trajectory* t = trajectory.Get()) t->Show(point, weaponParams.Range);
}

// Callers pass 1 as the fallback for multipliers, so a weapon whose owner has no parameters keeps
// its own numbers.
float WeaponObject::OwnerParam(int type, float without) const {
    const Game::ParamsManager* pm = paramsManager.Get();
    return pm ? (*pm)[static_cast<ParamTypes>(type)] : without;
}

// Changes the given parameters in place, so run it once per freshly built set: damage 10 with an
// owner's 1.5 becomes 15, and a second run would make it 22.5.
void WeaponObject::ApplyUnitParams(BulletParams& p) const {
    const Game::ParamsManager* pm = paramsManager.Get();
    if (!pm) return;
    p.Damage.Value *= (*pm)[ParamTypes::Damage];
    p.CriticalChance += (*pm)[ParamTypes::CriticalChance];
}

Vector3 WeaponObject::MuzzlePosition(const TargetInfo& info) const {
    const Transform* muzzle = info.ShootPoint.Get();
    return muzzle ? muzzle->Position() : GetTransform().Position();
}

// Null also when no BulletsController exists; callers then skip the shot.
Bullets::BulletBase* WeaponObject::TakeBullet() const {
    if (!bulletPrefab) return nullptr;
    Bullets::BulletsController* pool = Bullets::BulletsController::Instance();
    return pool ? pool->Get(bulletPrefab) : nullptr;
}

Vector3 WeaponObject::ScatterDirection(Vector3 vector, float angle) {
    return engine::Quaternion::AngleAxis(angle, Vector3::Up()) * vector;
}

// Returns the seconds to wait before the next step, or -1 when the burst is over. With BurstVolume
// 3, BurstInterval 0.2 and an owner's ShootSpeed of 2, steps 0 and 1 return 0.1 and step 2 returns
// -1.
float WeaponObject::UseAction(TargetInfo& info, int step) {
    const Data::Items::ShootWeaponParams& w = weaponParams;
    const int32_t volume = std::min(w.BurstVolume, MaxBurstVolume);
    const int32_t bullets = std::clamp(w.Bullets, 1, MaxBullets);
    // A BurstVolume of 0 ends here at step 0, before anything is fired.
    if (step >= volume) return -1;
    // Damage, critical chance and bullet speed are fixed here for the whole burst; ShootSpeed is
    // read again at each step.
    if (step == 0) {
        const float speed = w.BulletSpeed * OwnerParam(static_cast<int>(ParamTypes::BulletSpeed), 1);
        // The push is shared out: PushForce 10 over 5 bullets gives 2 each.
        const float push = w.PushForce / static_cast<float>(bullets);
        const Vector3 start = MuzzlePosition(info);
        if (Destroyable* target = info.Target.Get())
            shotParams = BulletParams(start, target, speed, w.Damage, owner.Get(), w.Range,
                                      w.Penetrating, w.Ricochets, SharedParams(),
                                      w.CriticalChance, push);
        else
            shotParams = BulletParams(start, info.EndPoint,
                                      TargettingType == TargettingTypeEnum::Direction, speed,
                                      w.Damage, owner.Get(), w.Range, w.Penetrating, w.Ricochets,
                                      SharedParams(), w.CriticalChance, push);
        ApplyUnitParams(shotParams);
    }

    if (bullets == 1 || TargettingType == TargettingTypeEnum::Transform) {
        // A target-seeking shot sends every bullet at the target, with no fan.
        for (int k = 0; k < bullets; ++k) {
            DoShoot(shotParams, step, info);
            if (!isShooting) return -1;
        }
    } else {
        const float sector = w.BulletsSector;
        // Each bullet gets a random angle in its own slice, 2b wide, and neighbouring slices
        // overlap by half. With a sector of 30 and 5 bullets, b is 5: the first falls in -15 to
        // -5, the second in -10 to 0, the last in 5 to 15.
        const float b = sector / static_cast<float>(bullets + 1);
        for (int k = 0; k < bullets; ++k) {
            TargetInfo spread = info;
            const float from = b * static_cast<float>(k) - sector / 2;
            spread.RotateAngle = engine::Random::Range(from, from + 2 * b);
            DoShoot(shotParams, step, spread);
            // A listener of the shot stopped the weapon: the rest of the fan stays in the pool.
            if (!isShooting) return -1;
        }
    }
    ShowUse();
    if (step >= volume - 1) return -1;
    const float shootSpeed = OwnerParam(static_cast<int>(ParamTypes::ShootSpeed), 1);
    // A speed at or below 0 would make the wait endless or negative: keep the weapon's own.
    const float interval = shootSpeed > 0 ? w.BurstInterval / shootSpeed : w.BurstInterval;
    // Kept at 0 or more, so a negative interval is not confused with the -1 that ends the burst.
    return std::max(0.0f, interval);
}

void WeaponObject::DoShoot(const BulletParams& bulletParams, int shotIndex,
                           const TargetInfo& info) {
    BulletParams p = bulletParams;
    // Read again for each bullet, since the muzzle may have moved since step 0.
    p.StartPosition = MuzzlePosition(info);
    const float scatter = weaponParams.BurstScatter;
    switch (TargettingType) {
        case TargettingTypeEnum::Point: {
            const Vector3 v = p.EndPosition - p.StartPosition;
            // The offset grows with distance but never shrinks below that of 1 unit. With reach 10
            // and scatter 0.2, later shots land within about 1 unit of the point on each axis.
            const float reach = std::max(1.0f, v.Magnitude());
            Vector3 end = info.EndPoint;
            // The tuning reads the fan angle's number as radians.
            if (std::abs(info.RotateAngle) > Epsilon) end += GroundJitter(reach * std::sin(info.RotateAngle));
            if (shotIndex > 0) end += GroundJitter(reach * std::sin(scatter * 0.5f));
            p.EndPosition = end;
            p.Velocity = (end - p.StartPosition).Normalized() * p.Speed;
            break;
        }
        case TargettingTypeEnum::Direction: {
            const Transform* directionPoint = info.DirectionPoint.Get();
            Vector3 dir = directionPoint ? directionPoint->Forward() : info.EndPoint;
            // Flattened so that the bullet flies level even when the direction point is tilted.
            dir.y = 0;
            Vector3 velocity = dir.Normalized() * p.Speed;
            if (std::abs(info.RotateAngle) > Epsilon)
                velocity = ScatterDirection(velocity, info.RotateAngle);
            if (shotIndex > 0)
                velocity = ScatterDirection(velocity, engine::Random::Range(-scatter / 2, scatter / 2));
            p.Velocity = velocity;
            p.EndPosition = velocity.Normalized() * p.Range;
            break;
        }
        // Keeps the velocity and end point set at step 0; only the start is renewed.
        case TargettingTypeEnum::Transform:
            break;
    }
    Bullets::BulletBase* bullet = TakeBullet();
    if (!bullet) return;
    // Listeners get the parameters by reference before the launch, so their changes reach this
    // bullet. The copy is local, so the next bullet starts from the unchanged set.
    OnShoot.Invoke(*bullet, p);
    bullet->Launch(p);
}

}  // namespace Game
