#pragma once
// A shooting weapon: each use fires a burst of shots, each shot one bullet or a fan of them,
// taken from the bullet pool. The equipment hands it the item's parameters; the hero's hands
// read how to hold it.

#include <memory>

#include "items/ShootWeaponParams.h"
#include "platform/core/Event.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/AbilityObject.h"
#include "weapons/AnimationInfo.h"
#include "weapons/BulletParams.h"
#include "weapons/TwoHandsAnimationInfo.h"

namespace Game {

namespace Bullets {
class BulletBase;
}

class WeaponObject : public AbilityObject {
public:
    using AnimationInfo = Game::AnimationInfo;
    using TwoHandsAnimationInfo = Game::TwoHandsAnimationInfo;
    using BulletParams = Bullets::BulletParams;

    SF_TYPE_NAME()

    // More shots per use, or bullets per shot, than any weapon fires is a mistake in the data;
    // the content check refuses it and a use never goes past it.
    static constexpr int32_t MaxBurstVolume = 100;
    static constexpr int32_t MaxBullets = 100;

    // Every bullet fired from the main muzzle, before it is launched.
    engine::Event<Bullets::BulletBase&, BulletParams&> OnShoot;
    engine::TemplateRef bulletPrefab;
    Data::Items::ShootWeaponParams weaponParams;
    TwoHandsAnimationInfo twoHandsAnimation;
    AnimationInfo rightHandAnimation;
    AnimationInfo leftHandAnimation;

    const engine::TemplateRef& BulletPrefab() const { return bulletPrefab; }
    virtual const Data::Items::ShootWeaponParams& WeaponParams() const { return weaponParams; }
    void SetParams(const Data::Items::ShootWeaponParams& params);

    void Init(Destroyable* owner, engine::Animator* animator) override;
    float Cooldown() const override { return weaponParams.Cooldown; }
    void ShowTrajectory(engine::Transform& point) override;

    // Damage times the owner's Damage, critical chance plus the owner's.
    void ApplyUnitParams(BulletParams& bulletParams) const;
    virtual void DoShoot(const BulletParams& bulletParams, int shotIndex,
                         const TargetInfo& targetInfo);
    // Turned about the world's up by angle degrees.
    static engine::Vector3 ScatterDirection(engine::Vector3 vector, float angle);

protected:
    float UseAction(TargetInfo& targetInfo, int step) override;

    // The owner's parameter, or the value without one.
    float OwnerParam(int type, float without) const;
    engine::Vector3 MuzzlePosition(const TargetInfo& targetInfo) const;
    // A bullet from the pool for bulletPrefab; none when there is no such template.
    Bullets::BulletBase* TakeBullet() const;
    // Shared with the bullets in flight, so one outliving the weapon still reads them.
    const BulletParams::WeaponPtr& SharedParams();

private:
    BulletParams shotParams;
    BulletParams::WeaponPtr sharedParams;
};

}  // namespace Game
