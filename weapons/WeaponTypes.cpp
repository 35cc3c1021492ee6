/*
 * Tells the template registry which weapon types content may name and which of their members it
 * may set. One function registers the types these build on, then plain values, bullets, zones,
 * grenades and traps. A derived type comes after its base, names it with Base and lists only the
 * fields it adds. The strings are the names used in content, so renaming a member in C++ should
 * leave its string as it is.
 */
#include "weapons/WeaponTypes.h"

#include "combat/CombatTypes.h"
#include "combat/Damage.h"
#include "combat/ParamsManager.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/physics/Collider.h"
#include "platform/templates/Registry.h"
#include "weapons/BuffZone.h"
#include "weapons/BulletBase.h"
#include "weapons/BulletGrenade.h"
#include "weapons/BulletGrenadePop.h"
#include "weapons/BulletWithAirAoe.h"
#include "weapons/BulletWithBuff.h"
#include "weapons/DamageZone.h"
#include "weapons/DotTrap.h"
#include "weapons/DotZone.h"
#include "weapons/EffectTrigger.h"
#include "weapons/EntryDamageTrap.h"
#include "weapons/EntryDamageZone.h"
#include "weapons/FirePathZone.h"
#include "weapons/GrenadeDropLight.h"
#include "weapons/IntervalDamageTrap.h"
#include "weapons/ParamBuffZone.h"
#include "weapons/ShieldThrower.h"
#include "weapons/Trajectory.h"
#include "weapons/Trap.h"
#include "weapons/VampiricZone.h"
#include "weapons/Zone.h"
#include "weapons/BulletTrail.h"
#include "weapons/BulletsController.h"

namespace Game {

void RegisterWeaponTypes() {
    using engine::Registry;
    using namespace Game::Bullets;
    // These come first because the types below build on them; Destroyable, the base of Trap, is
    // not registered in this function. Nothing here guards against a second call, which simply
    // goes through the whole list again.
    RegisterCombatTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAnimationTypes();

    // Plain values that content writes inline.
    Registry::Type<Damage>("Damage").Field("Element", &Damage::Element).Field("Value", &Damage::Value);
    Registry::Type<ParamValue>("ParamValue")
        .Field("Type", &ParamValue::Type)
        .Field("Value", &ParamValue::Value);

    // Bullets.
    Registry::Type<BulletTrail>("BulletTrail")
        .Field("trailRenderer", &BulletTrail::trailRenderer)
        .Field("trailTime", &BulletTrail::trailTime);
    // The bullet types below name this as their base, directly or through BulletGrenade, and do
    // not repeat these fields.
    Registry::Type<BulletBase>("BulletBase")
        .Field("explosion", &BulletBase::explosion)
        .Field("trail", &BulletBase::trail)
        .Field("bulletBody", &BulletBase::bulletBody)
        .Field("bulletSize", &BulletBase::bulletSize)
        .Field("gravityForce", &BulletBase::gravityForce)
        .Field("stopForce", &BulletBase::stopForce);
    // BuffZone has fields of the same names, but the two types share no registered base, so a
    // change to one does not carry over to the other.
    Registry::Type<BulletWithBuff>("BulletWithBuff")
        .Base<BulletBase>()
        .Field("buffPreset", &BulletWithBuff::buffPreset)
        .Field("buffTime", &BulletWithBuff::buffTime);
    Registry::Type<BulletWithAirAoe>("BulletWithAirAoe")
        .Base<BulletBase>()
        .Field("damageCoef", &BulletWithAirAoe::damageCoef)
        .Field("hitRadius", &BulletWithAirAoe::hitRadius)
        .Field("hitDelay", &BulletWithAirAoe::hitDelay);
    Registry::Type<GrenadeDropLight>("GrenadeDropLight")
        .Field("progressFill", &GrenadeDropLight::progressFill)
        .Field("scaleMultiplier", &GrenadeDropLight::scaleMultiplier)
        .Field("holdPosition", &GrenadeDropLight::holdPosition);
    // Has no fields to set, yet it matters: WeaponObject::TakeBullet asks its Instance for every
    // bullet, and without one weapons fire nothing.
    Registry::Type<BulletsController>("BulletsController");
    // WeaponObject::ShowTrajectory passes the weapon's Range to it when showing the line.
    Registry::Type<Trajectory>("Trajectory")
        .Field("pointOffset", &Trajectory::pointOffset)
        .Field("line", &Trajectory::line)
        .Field("distance", &Trajectory::distance);

    // Zones. The grenades below name zone templates.
    Registry::Type<Zone>("Zone").Field("useOnce", &Zone::useOnce).Field("time", &Zone::time);
    // Zone's own defaults are useOnce true and time Unlimited, so a zone meant to outlive its
    // first target needs useOnce turned off. Zone::Init replaces whatever time content gave with
    // the one it is passed.
    Registry::Type<DamageZone>("DamageZone")
        .Base<Zone>()
        .Field("hitEffectPrefab", &DamageZone::hitEffectPrefab)
        .Field("tickDamage", &DamageZone::tickDamage)
        .Field("tickInterval", &DamageZone::tickInterval);
    // Bases chain: this type has its own field, three from DamageZone and two from Zone, six in
    // all.
    Registry::Type<VampiricZone>("VampiricZone")
        .Base<DamageZone>()
        .Field("drainEffectPrefab", &VampiricZone::drainEffectPrefab);
    // Built on Zone rather than DamageZone, so it has no tick fields and needs a hitEffectPrefab
    // of its own.
    Registry::Type<EntryDamageZone>("EntryDamageZone")
        .Base<Zone>()
        .Field("hitEffectPrefab", &EntryDamageZone::hitEffectPrefab)
        .Field("damage", &EntryDamageZone::damage);
    Registry::Type<BuffZone>("BuffZone")
        .Base<Zone>()
        .Field("buffPreset", &BuffZone::buffPreset)
        .Field("buffTime", &BuffZone::buffTime);
    Registry::Type<ParamBuffZone>("ParamBuffZone")
        .Base<BuffZone>()
        .Field("paramValues", &ParamBuffZone::paramValues);
    // Its tick fields are its own, not those of DamageZone, since it descends from BuffZone.
    Registry::Type<DotZone>("DotZone")
        .Base<BuffZone>()
        .Field("tickDamage", &DotZone::tickDamage)
        .Field("tickInterval", &DotZone::tickInterval);
    // The longest chain here: FirePathZone, DotZone, BuffZone, Zone. Its three fields come on top
    // of two from each of the others.
    Registry::Type<FirePathZone>("FirePathZone")
        .Base<DotZone>()
        .Field("effectWithCollider", &FirePathZone::effectWithCollider)
        .Field("placeInterval", &FirePathZone::placeInterval)
        .Field("pathTime", &FirePathZone::pathTime);
    Registry::Type<EffectTrigger>("EffectTrigger").Field("hideTimer", &EffectTrigger::hideTimer);

    Registry::Type<BulletGrenade>("BulletGrenade")
        .Base<BulletBase>()
        .Field("explosionRadius", &BulletGrenade::explosionRadius)
        .Field("throwHeight", &BulletGrenade::throwHeight)
        .Field("dropLight", &BulletGrenade::dropLight)
        .Field("zone", &BulletGrenade::zone)
        .Field("zoneTime", &BulletGrenade::zoneTime);
    // Its bulletPrefab is separate from the weapon's field of the same name, which names the
    // bullet a weapon fires.
    Registry::Type<BulletGrenadePop>("BulletGrenadePop")
        .Base<BulletGrenade>()
        .Field("PopCount", &BulletGrenadePop::PopCount)
        .Field("bulletPrefab", &BulletGrenadePop::bulletPrefab)
        .Field("popDistance", &BulletGrenadePop::popDistance);

#ifdef SF_HAS_SHIELD_OBJECT
    // Known only to builds that define SF_HAS_SHIELD_OBJECT; in others this function leaves the
    // name unregistered. It descends from BulletBase, not BulletGrenade, so throwHeight is listed
    // again.
    Registry::Type<ShieldThrower>("ShieldThrower")
        .Base<BulletBase>()
        .Field("shieldPrefab", &ShieldThrower::shieldPrefab)
        .Field("throwHeight", &ShieldThrower::throwHeight);
#endif

    // Traps.
    Registry::Type<Trap>("Trap").Base<Destroyable>();
    Registry::Type<IntervalDamageTrap>("IntervalDamageTrap")
        .Base<Trap>()
        .Field("damage", &IntervalDamageTrap::damage)
        .Field("interval", &IntervalDamageTrap::interval);
    Registry::Type<EntryDamageTrap>("EntryDamageTrap")
        .Base<Trap>()
        .Field("damage", &EntryDamageTrap::damage);
    // Sits beside IntervalDamageTrap rather than under it, so damage and interval are registered
    // again.
    Registry::Type<DotTrap>("DotTrap")
        .Base<Trap>()
        .Field("damage", &DotTrap::damage)
        .Field("interval", &DotTrap::interval)
        .Field("dotTime", &DotTrap::dotTime);
}

}  // namespace Game
