#pragma once
// A unit's targeting and shooting: chooses the nearest enemy, preferring one in sight, keeps it
// while the unit stands, counts each ability's cooldown in charges, uses the abilities when they
// are charged and tells the mover when one holds the unit in place. The hero and the armed
// enemies run the same code; only the hero reads the stored fire mode.

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Registry.h"
#include "weapons/BulletParams.h"

namespace Game {

class AbilityObject;
class Alive;
class BaseUnit;
class Destroyable;
class MoveInput;
namespace Bullets {
class BulletBase;
}

class WeaponController : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    // Layers 0 (walls) and 8 (units) block the line of sight.
    static constexpr int32_t SightMask = 257;

    // One ability under the controller and its charges.
    class WeaponInfo {
    public:
        engine::Handle<AbilityObject> Object;
        // Seconds gathered towards the next charge.
        float Cooldown = 0;
        // False while hidden: still charging, but neither aimed nor used.
        bool IsUsing = true;
        // Charges ready.
        int Stack = 0;
        engine::Handle<BaseUnit> owner;

        float CooldownAmount() const;
        float StackAmount() const;
        float PreparationTime() const;
        // Damage per second of a shooting weapon at the owner's parameters; 0 for the others.
        float DPS() const;

        void UpdateCooldown(float delta);
        void Use(engine::Transform& shootPoint);
        void Use(engine::Transform& shootPoint, engine::Vector3 point);
        void Use(engine::Transform& shootPoint, Destroyable& target);
        void Place(engine::Transform& point);
        void SetUsing(bool isUsing) { IsUsing = isUsing; }

    private:
        // The owner's ShootSpeed, 1 without a parameter manager.
        float ShootSpeed() const;
        // Seconds per charge at that speed; only meaningful for a positive speed.
        float ChargeTime(float shootSpeed) const;
    };

    // Every bullet one of its shooting weapons fires from its main muzzle.
    engine::Event<Bullets::BulletBase&, Bullets::BulletParams&> OnShoot;
    // Shown on the current target.
    engine::Handle<engine::GameObject> targetSelector;
    // Where abilities fire from unless they use their own muzzle; the controller itself if unset.
    engine::Handle<engine::Transform> shootPoint;
    bool autoAim = true;
    bool autoShoot = true;
    bool shootInMoving = false;
    // The target was in sight when chosen.
    bool isTargetVisible = false;

    void Init(BaseUnit& owner);
    void Use(WeaponInfo& weapon);
    // A tap or hold on the stick in the "byClick" fire mode.
    void ShootUsing();
    void CheckTarget();
    void ClearTarget();
    void RefreshTargetPosition();
    void RefreshFireMode();
    void HideWeapon(AbilityObject& weapon);
    void ShowWeapon(AbilityObject& weapon);
    void StopUse();
    void HidePrepareEffects();

    bool HasTarget() const { return hasTarget; }
    engine::Vector3 TargetPosition() const { return targetPosition; }
    Alive* Target() const;
    bool MoveLocked() const { return moveLocked; }
    const std::vector<WeaponInfo>& Weapons() const { return weapons; }
    std::vector<WeaponInfo>& Weapons() { return weapons; }
    float DPS() const;
    float MinPreparationTime() const;
    BaseUnit* Owner() const { return owner.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ForwardShoot(Bullets::BulletBase& bullet, Bullets::BulletParams& bulletParams);
    void Step(float delta);
    bool OwnerWalking() const;
    bool TargetStillGood() const;
    engine::Transform& ShootFrom();
    void PlayCancelPrepare(bool refreshHands);
    void Unsubscribe(MoveInput& input);
    WeaponInfo* Find(const AbilityObject& ability);

    engine::Handle<BaseUnit> owner;
    bool hasTarget = false;
    engine::Vector3 targetPosition{};
    engine::Handle<Alive> target;
    bool moveLocked = false;
    std::vector<WeaponInfo> weapons;
};

}  // namespace Game
