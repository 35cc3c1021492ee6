/*
 * Describes the combat classes to the template registry, tying each class to a string name and its
 * listed members to field names through member pointers. Base passes on the fields registered for
 * a parent, so the order of statements matters: parents come before children, as in the chain
 * Destroyable, Alive, BaseUnit, PlayerUnit. State machine behaviours go through a Register call of
 * their own, which takes a name and no fields.
 */
#include "combat/CombatTypes.h"

#include "combat/Alive.h"
#include "combat/AnimationHitCanceler.h"
#include "combat/AnimationResetRootPos.h"
#include "combat/ArmorMeshesInfo.h"
#include "combat/BaseUnit.h"
#include "combat/BuffPreset.h"
#include "combat/BuffsManager.h"
#include "combat/Destroyable.h"
#include "combat/DestroyableObjectCollider.h"
#include "combat/DestroyableObjectColliderWithLayer.h"
#include "combat/Health.h"
#include "combat/InputField.h"
#include "combat/ItemObjectRoot.h"
#include "combat/MoveInput.h"
#include "combat/ParamsManager.h"
#include "combat/PerksChecker.h"
#include "combat/PlayerMover.h"
#include "combat/PlayerSkinController.h"
#include "combat/PlayerUnit.h"
#include "combat/Ressurection.h"
#include "combat/Shield.h"
#include "combat/ShieldObject.h"
#include "combat/ShieldRecharger.h"
#include "combat/SkinController.h"
#include "combat/TeleportEffect.h"
#include "combat/UnitLevel.h"
#include "combat/UnitMover.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/templates/Registry.h"
#include "weapons/WeaponObject.h"

namespace Game {

// Health, Destroyable and DestroyableObjectCollider name this function as a friend, which lets it
// take pointers to protected members such as max, team and obj. Moving it out of the Game
// namespace or changing its signature would lose that access and break the build.
void RegisterCombatTypes() {
    using engine::Registry;
    // Bases first: the kinds below take their fields.
    Registry::Type<Health>("Health").Field("max", &Health::max).Field("Value", &Health::Value);
    // Lists only the two timings; max and Value reach a Shield through Health, so repeating them
    // here is not needed.
    Registry::Type<Shield>("Shield")
        .Base<Health>()
        .Field("ReloadDelay", &Shield::ReloadDelay)
        .Field("ReloadTime", &Shield::ReloadTime);
    // The run-time state isActive, died and unActiveTime is not registered: Destroyable::Init sets
    // it at the start of each life, so an authored value would be overwritten.
    Registry::Type<Destroyable>("Destroyable")
        .Field("team", &Destroyable::team)
        .Field("layerAfterDestroy", &Destroyable::layerAfterDestroy)
        .Field("deathEffect", &Destroyable::deathEffect);
    // Health and Shield are members of Alive here, although they share their names with the two
    // types registered above.
    Registry::Type<Alive>("Alive")
        .Base<Destroyable>()
        .Field("Health", &Alive::Health)
        .Field("Shield", &Alive::Shield)
        .Field("healthBarMode", &Alive::healthBarMode)
        .Field("hitEffect", &Alive::hitEffect)
        .Field("name", &Alive::name);
    Registry::Type<BaseUnit>("BaseUnit")
        .Base<Alive>()
        .Field("baseMaxHealth", &BaseUnit::baseMaxHealth)
        .Field("baseMaxShield", &BaseUnit::baseMaxShield);
    // Ends the longest chain: besides its own two fields it takes those of BaseUnit, Alive and
    // Destroyable, so a field added to one of these also reaches the player.
    Registry::Type<PlayerUnit>("PlayerUnit")
        .Base<BaseUnit>()
        .Field("baseHealth", &PlayerUnit::baseHealth)
        .Field("baseShield", &PlayerUnit::baseShield);
    Registry::Type<UnitLevel>("UnitLevel")
        .Field("levelUpEffect", &UnitLevel::levelUpEffect)
        .Field("levelUpColor", &UnitLevel::levelUpColor);
    Registry::Type<TeleportEffect>("TeleportEffect")
        .Field("teleportEffect", &TeleportEffect::teleportEffect);
    Registry::Type<Ressurection>("Ressurection")
        .Field("effectPrefab", &Ressurection::effectPrefab)
        .Field("shieldPrefab", &Ressurection::shieldPrefab)
        .Field("shieldTimer", &Ressurection::shieldTimer);
    Registry::Type<PerksChecker>("PerksChecker").Field("perks", &PerksChecker::perks);
    // This type and the two after it are registered by name alone, with no authored fields.
    // Destroyable::Buffs can also add a BuffsManager to an object that came without one.
    Registry::Type<ParamsManager>("ParamsManager");
    Registry::Type<BuffsManager>("BuffsManager");
    Registry::Type<ShieldRecharger>("ShieldRecharger");
    // May stay unset in a template: Object() then looks for the owner on the object and its
    // parents.
    Registry::Type<DestroyableObjectCollider>("DestroyableObjectCollider")
        .Field("obj", &DestroyableObjectCollider::obj);
    // Takes obj from the base, since its OnEnable needs the owner in order to follow that owner's
    // OnInit.
    Registry::Type<DestroyableObjectColliderWithLayer>("DestroyableObjectColliderWithLayer")
        .Base<DestroyableObjectCollider>()
        .Field("layer", &DestroyableObjectColliderWithLayer::layer);
    Registry::Type<UnitMover>("UnitMover")
        .Field("defaultSpeed", &UnitMover::defaultSpeed)
        .Field("rotateSpeed", &UnitMover::rotateSpeed)
        .Field("kickSensibility", &UnitMover::kickSensibility);
    Registry::Type<PlayerMover>("PlayerMover")
        .Base<UnitMover>()
        .Field("defaultRotateSpeed", &PlayerMover::defaultRotateSpeed);
    Registry::Type<SkinController>("SkinController")
        .Field("Animator", &SkinController::Animator)
        .Field("HitEffect", &SkinController::HitEffect)
        .Field("DeathEffect", &SkinController::DeathEffect)
        .Field("dustPosition", &SkinController::dustPosition)
        .Field("stepDustPrefab", &SkinController::stepDustPrefab)
        .Field("stepDelay", &SkinController::stepDelay);
    Registry::Type<ArmorPartRow>("ArmorPartRow")
        .Field("Type", &ArmorPartRow::Type)
        .Field("MeshRenderer", &ArmorPartRow::MeshRenderer);
    Registry::Type<ArmorMeshesInfo>("ArmorMeshesInfo").Field("Parts", &ArmorMeshesInfo::Parts);
    // A nested class is registered under a dotted name, with a dot where C++ writes two colons.
    // The string is separate from the C++ name, so renaming the class does not change it.
    Registry::Type<PlayerSkinController::Slot>("PlayerSkinController.Slot")
        .Field("Name", &PlayerSkinController::Slot::Name)
        .Field("Type", &PlayerSkinController::Slot::Type)
        .Field("Point", &PlayerSkinController::Slot::Point)
        .Field("Meshes", &PlayerSkinController::Slot::Meshes);
    Registry::Type<PlayerSkinController>("PlayerSkinController")
        .Base<SkinController>()
        .Field("Slots", &PlayerSkinController::Slots)
        .Field("IKWeightSpeed", &PlayerSkinController::IKWeightSpeed);
    Registry::Type<ItemObjectRoot>("ItemObjectRoot").Field("Kind", &ItemObjectRoot::Kind);
    Registry::Type<WeaponObject::AnimationInfo>("WeaponObject.AnimationInfo")
        .Field("Id", &WeaponObject::AnimationInfo::Id)
        .Field("UseIK", &WeaponObject::AnimationInfo::UseIK)
        .Field("Position", &WeaponObject::AnimationInfo::Position)
        .Field("Angle", &WeaponObject::AnimationInfo::Angle);
    // Adds no fields of its own, but as a distinct type it needs its own entry; Id, UseIK,
    // Position and Angle come from AnimationInfo.
    Registry::Type<WeaponObject::TwoHandsAnimationInfo>("WeaponObject.TwoHandsAnimationInfo")
        .Base<WeaponObject::AnimationInfo>();
    Registry::Type<WeaponObject>("WeaponObject")
        .Field("RightHandAnimation", &WeaponObject::RightHandAnimation)
        .Field("LeftHandAnimation", &WeaponObject::LeftHandAnimation)
        .Field("TwoHandsAnimation", &WeaponObject::TwoHandsAnimation)
        .Field("LeftHandPoint", &WeaponObject::LeftHandPoint)
        .Field("shootPoint", &WeaponObject::shootPoint);
    // Derives from Alive and not from BaseUnit, so BaseMaxHealth is a separate field from the
    // baseMaxHealth registered for units. The two names differ only in the case of the first
    // letter.
    Registry::Type<ShieldObject>("ShieldObject")
        .Base<Alive>()
        .Field("unbreakable", &ShieldObject::unbreakable)
        .Field("BaseMaxHealth", &ShieldObject::BaseMaxHealth);
    Registry::Type<InputField>("InputField");
    Registry::Type<MoveInput>("MoveInput")
        .Field("joystick", &MoveInput::joystick)
        .Field("pointer", &MoveInput::pointer)
        .Field("selection", &MoveInput::selection)
        .Field("inputField", &MoveInput::inputField)
        .Field("defaultPosition", &MoveInput::defaultPosition)
        .Field("holdDelay", &MoveInput::holdDelay);
    // These two are registered with StateMachineBehaviour instead of Registry, so they do not take
    // part in the Base and Field scheme used above.
    engine::StateMachineBehaviour::Register<AnimationHitCanceler>("AnimationHitCanceler");
    engine::StateMachineBehaviour::Register<AnimationResetRootPos>("AnimationResetRootPos");
    Registry::Type<BuffPreset>("BuffPreset")
        .Field("Icon", &BuffPreset::Icon)
        .Field("Stackable", &BuffPreset::Stackable)
        .Field("GainEffectPrefab", &BuffPreset::GainEffectPrefab)
        .Field("ActiveEffectPrefab", &BuffPreset::ActiveEffectPrefab)
        .Field("TimeLimited", &BuffPreset::TimeLimited)
        .Field("Type", &BuffPreset::Type);
}

}  // namespace Game
