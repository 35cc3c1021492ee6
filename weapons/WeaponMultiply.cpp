/*
 * Repeats each shot and its effects from additional muzzles. DoShoot lets the base class fire the
 * main muzzle first, then builds fresh BulletParams for each live extra point, aims them from that
 * point and launches them directly. The effect overrides also call the base first, then switch the
 * copies that EnsureCopies hangs under the extra muzzles, one slot per point.
 */
#include "weapons/WeaponMultiply.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "weapons/BulletBase.h"

namespace Game {

using engine::Transform;
using engine::Vector3;

void WeaponMultiply::DoShoot(const BulletParams& p, int shotIndex, const TargetInfo& info) {
    WeaponObject::DoShoot(p, shotIndex, info);
    const float scatter = weaponParams.BurstScatter;
    const Vector3 mainMuzzle = MuzzlePosition(info);
    Destroyable* target = info.Target.Get();
    for (const engine::Handle<Transform>& point : additionShootPoints) {
        const Transform* muzzle = point.Get();
        if (!muzzle) continue;
        const Vector3 start = muzzle->Position();
        BulletParams extra(start, p.Speed, p.Damage, p.Sender.Get(), p.Range, p.Penetrating,
                           p.Ricochets, p.WeaponParams, p.CriticalChance, p.PushForce);
        // With a live target, the bullets of all barrels converge on its centre. If a Transform
        // weapon's target is gone, the shot falls to the last branch and flies along the barrel.
        if (target && TargettingType != TargettingTypeEnum::Direction) {
            extra.Target = target;
            extra.EndPosition = target->Center();
            extra.Velocity = (extra.EndPosition - start).Normalized() * p.Speed;
        } else if (TargettingType == TargettingTypeEnum::Point) {
            Vector3 end = info.EndPoint;
            // The first shot of a burst goes exactly to the point; only later shots are scattered.
            if (shotIndex > 0) {
                const float a = std::abs(std::max(1.0f, (mainMuzzle - start).Magnitude()) *
                                         std::sin(scatter * 0.5f));
                end += Vector3{engine::Random::Range(-a, a), 0, engine::Random::Range(-a, a)};
            }
            extra.EndPosition = end;
            extra.Velocity = (end - start).Normalized() * p.Speed;
        } else {
            Vector3 velocity = muzzle->Forward().Normalized() * p.Speed;
            if (shotIndex > 0)
                velocity = ScatterDirection(velocity, engine::Random::Range(-scatter / 2, scatter / 2));
            extra.Velocity = velocity;
            extra.EndPosition = velocity.Normalized() * p.Range;
        }
        if (Bullets::BulletBase* bullet = TakeBullet()) bullet->Launch(extra);
    }
}

void WeaponMultiply::EnsureCopies(std::vector<engine::Handle<engine::GameObject>>& copies,
                                  engine::GameObject* effect) {
    // Equal sizes mean the copies are already made, so calling this on every ShowPrepare and
    // ShowUse costs only the check.
    if (!effect || copies.size() == additionShootPoints.size()) return;
    copies.clear();
    for (const engine::Handle<Transform>& point : additionShootPoints) {
        Transform* muzzle = point.Get();
        if (!muzzle) {
            // An empty handle keeps the slot. Without it the sizes would never match and each call
            // would create the copies again.
            copies.emplace_back();
            continue;
        }
        engine::GameObject& copy = engine::Instantiate(*effect, muzzle);
        copy.GetTransform().SetLocalPosition({});
        copy.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
        copy.SetActive(effect->ActiveSelf());
        copies.emplace_back(&copy);
    }
}

void WeaponMultiply::ShowPrepare() {
    WeaponObject::ShowPrepare();
    EnsureCopies(additionPrepareEffects, prepareEffect.Get());
    for (const auto& e : additionPrepareEffects) SetEffect(e.Get(), true);
}

void WeaponMultiply::ShowUse() {
    WeaponObject::ShowUse();
    // Both sets are ensured here, so the shot effects do not depend on ShowPrepare having run
    // first.
    EnsureCopies(additionPrepareEffects, prepareEffect.Get());
    EnsureCopies(additionShootEffects, useEffect.Get());
    for (const auto& e : additionPrepareEffects) SetEffect(e.Get(), false);
    for (const auto& e : additionShootEffects) SetEffect(e.Get(), true);
}

void WeaponMultiply::StopUse() {
    WeaponObject::StopUse();
    for (const auto& e : additionPrepareEffects) SetEffect(e.Get(), false);
    for (const auto& e : additionShootEffects) SetEffect(e.Get(), false);
}

}  // namespace Game
