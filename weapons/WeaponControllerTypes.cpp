/*
 * Enters the weapon parameters, enums and components in the engine's Registry, pairing each text
 * name with the member it fills. It goes from the inside out: the damage and the enums, then the
 * parameter structs, then the animation data and the components that hold them, with each base
 * ahead of the types that name it. The names are those used in the JSON templates, so changing one
 * here means changing the content and the name lookups in WeaponContentCheck as well.
 */
#include "weapons/WeaponControllerTypes.h"

#include "combat/Damage.h"
#include "combat/ElementType.h"
#include "items/ShootWeaponParams.h"
#include "platform/templates/Registry.h"
#include "weapons/AbilityObject.h"
#include "weapons/Trajectory.h"
#include "weapons/AnimationInfo.h"
#include "weapons/TwoHandsAnimationInfo.h"
#include "weapons/WeaponCharge.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponMultiply.h"
#include "weapons/WeaponObject.h"

namespace Game {

void RegisterWeaponControllerTypes() {
    using engine::Registry;
    using Data::Items::ShootWeaponParams;
    using Data::Items::WeaponParams;

    // The weapon parameters hold a damage; registered here too since the skins come first.
    Registry::Type<Damage>("Damage").Field("Element", &Damage::Element).Field("Value", &Damage::Value);
    // Only names are given, without values, so their order has to follow that of the enumerators.
    Registry::Enum<ElementType>("ElementType", {"Physic", "Fire", "Frost", "Lighting", "Acid"});
    // The choice made here decides which branch WeaponController::Use takes, and so whether an
    // ability needs a target.
    Registry::Enum<TargettingTypeEnum>("TargettingTypeEnum", {"Direction", "Point", "Transform"});
    Registry::Type<WeaponParams>("WeaponParams")
        .Field("Damage", &WeaponParams::Damage)
        .Field("Cooldown", &WeaponParams::Cooldown)
        .Field("PushForce", &WeaponParams::PushForce)
        .Field("CriticalChance", &WeaponParams::CriticalChance)
        .Field("Range", &WeaponParams::Range)
        .Field("BurstVolume", &WeaponParams::BurstVolume)
        .Field("BurstScatter", &WeaponParams::BurstScatter)
        .Field("BurstInterval", &WeaponParams::BurstInterval);
    // With the base named, the inherited fields belong to this type too, so one "weaponParams"
    // object can hold BurstVolume from the base next to Bullets from here.
    Registry::Type<ShootWeaponParams>("ShootWeaponParams")
        .Base<WeaponParams>()
        .Field("Bullets", &ShootWeaponParams::Bullets)
        .Field("BulletsSector", &ShootWeaponParams::BulletsSector)
        .Field("BulletSpeed", &ShootWeaponParams::BulletSpeed)
        .Field("Penetrating", &ShootWeaponParams::Penetrating)
        .Field("Ricochets", &ShootWeaponParams::Ricochets);

    Registry::Type<AnimationInfo>("AnimationInfo")
        .Field("AnimationID", &AnimationInfo::AnimationID)
        .Field("UseIK", &AnimationInfo::UseIK)
        .Field("Position", &AnimationInfo::Position)
        .Field("Angle", &AnimationInfo::Angle);
    // Adds only the left hand's point; the animation ID and the placement come from the base.
    Registry::Type<TwoHandsAnimationInfo>("TwoHandsAnimationInfo")
        .Base<AnimationInfo>()
        .Field("LeftHandPoint", &TwoHandsAnimationInfo::LeftHandPoint);

    // Shared by the shooting weapons and the dash below, which reach these fields through Base and
    // add only their own.
    Registry::Type<AbilityObject>("AbilityObject")
        .Field("TargettingType", &AbilityObject::TargettingType)
        .Field("autoUse", &AbilityObject::autoUse)
        .Field("lockMovingOnShoot", &AbilityObject::lockMovingOnShoot)
        .Field("lockMovingOnPrepare", &AbilityObject::lockMovingOnPrepare)
        .Field("sustainablePrepare", &AbilityObject::sustainablePrepare)
        .Field("shootPoint", &AbilityObject::shootPoint)
        .Field("shootFromSelfPoint", &AbilityObject::shootFromSelfPoint)
        .Field("shootSelfDirection", &AbilityObject::shootSelfDirection)
        .Field("prepareTime", &AbilityObject::prepareTime)
        .Field("prepareEffect", &AbilityObject::prepareEffect)
        .Field("prepareAnimation", &AbilityObject::prepareAnimation)
        .Field("prepareSound", &AbilityObject::prepareSound)
        .Field("trajectory", &AbilityObject::trajectory)
        .Field("useTime", &AbilityObject::useTime)
        .Field("useEffect", &AbilityObject::useEffect)
        .Field("useAnimation", &AbilityObject::useAnimation)
        .Field("useSound", &AbilityObject::useSound);
    Registry::Type<WeaponObject>("WeaponObject")
        .Base<AbilityObject>()
        .Field("bulletPrefab", &WeaponObject::bulletPrefab)
        .Field("weaponParams", &WeaponObject::weaponParams)
        .Field("twoHandsAnimation", &WeaponObject::twoHandsAnimation)
        .Field("rightHandAnimation", &WeaponObject::rightHandAnimation)
        .Field("leftHandAnimation", &WeaponObject::leftHandAnimation);
    // Reaches the ability fields through WeaponObject, so the base named here is the direct one.
    Registry::Type<WeaponMultiply>("WeaponMultiply")
        .Base<WeaponObject>()
        .Field("additionShootPoints", &WeaponMultiply::additionShootPoints);
    // A template that leaves these out keeps the defaults of the class: distance 4, speed 10 and
    // cooldown 5.
    Registry::Type<WeaponCharge>("WeaponCharge")
        .Base<AbilityObject>()
        .Field("maxChargeDistance", &WeaponCharge::maxChargeDistance)
        .Field("chargeSpeed", &WeaponCharge::chargeSpeed)
        .Field("cooldown", &WeaponCharge::cooldown);

    // Only settings are entered; isTargetVisible and OnShoot are public too but belong to the
    // running game. For the player's unit Init may replace the three flags through
    // RefreshFireMode, so values given here last mainly for the other units.
    Registry::Type<WeaponController>("WeaponController")
        .Field("targetSelector", &WeaponController::targetSelector)
        .Field("shootPoint", &WeaponController::shootPoint)
        .Field("autoAim", &WeaponController::autoAim)
        .Field("autoShoot", &WeaponController::autoShoot)
        .Field("shootInMoving", &WeaponController::shootInMoving);
}

}  // namespace Game
