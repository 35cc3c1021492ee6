#include "combat/CombatTypes.h"

#include "combat/Alive.h"
#include "combat/BaseUnit.h"
#include "combat/BuffPreset.h"
#include "combat/BuffsManager.h"
#include "combat/Destroyable.h"
#include "combat/DestroyableObjectCollider.h"
#include "combat/DestroyableObjectColliderWithLayer.h"
#include "combat/Health.h"
#include "combat/ParamsManager.h"
#include "combat/Shield.h"
#include "combat/ShieldRecharger.h"
#include "combat/SkinController.h"
#include "combat/UnitMover.h"
#include "platform/templates/Registry.h"

namespace Game {

void RegisterCombatTypes() {
    using engine::Registry;
    // Bases first: the kinds below take their fields.
    Registry::Type<Health>("Health").Field("max", &Health::max).Field("Value", &Health::Value);
    Registry::Type<Shield>("Shield")
        .Base<Health>()
        .Field("ReloadDelay", &Shield::ReloadDelay)
        .Field("ReloadTime", &Shield::ReloadTime);
    Registry::Type<Destroyable>("Destroyable")
        .Field("team", &Destroyable::team)
        .Field("layerAfterDestroy", &Destroyable::layerAfterDestroy)
        .Field("deathEffect", &Destroyable::deathEffect);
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
    Registry::Type<ParamsManager>("ParamsManager");
    Registry::Type<BuffsManager>("BuffsManager");
    Registry::Type<ShieldRecharger>("ShieldRecharger");
    Registry::Type<DestroyableObjectCollider>("DestroyableObjectCollider")
        .Field("obj", &DestroyableObjectCollider::obj);
    Registry::Type<DestroyableObjectColliderWithLayer>("DestroyableObjectColliderWithLayer")
        .Base<DestroyableObjectCollider>()
        .Field("layer", &DestroyableObjectColliderWithLayer::layer);
    Registry::Type<UnitMover>("UnitMover");
    Registry::Type<SkinController>("SkinController")
        .Field("HitEffect", &SkinController::HitEffect)
        .Field("DeathEffect", &SkinController::DeathEffect);
    Registry::Type<BuffPreset>("BuffPreset")
        .Field("Icon", &BuffPreset::Icon)
        .Field("Stackable", &BuffPreset::Stackable)
        .Field("GainEffectPrefab", &BuffPreset::GainEffectPrefab)
        .Field("ActiveEffectPrefab", &BuffPreset::ActiveEffectPrefab)
        .Field("TimeLimited", &BuffPreset::TimeLimited)
        .Field("Type", &BuffPreset::Type);
}

}  // namespace Game
