/*
 * Describes the perk types, their settings and the helper behaviours to the registry, and checks
 * that the perk catalogue loads. Each field entry pairs a name with a pointer to a member; the
 * compiler checks the pointer but not the name. CheckPerkContent registers the types first, then
 * asks for the catalogue, and when none comes it turns the errors logged meanwhile into a list of
 * faults.
 */
#include "perks/PerkTypes.h"

#include "combat/CombatTypes.h"
#include "items/Skins.h"
#include "items/Talents.h"
#include "perks/AdditionParamsPerk.h"
#include "perks/BurningCorpsePerk.h"
#include "perks/ChainDamagePerk.h"
#include "perks/DamageZonePerk.h"
#include "perks/DotPerk.h"
#include "perks/DotZonePerk.h"
#include "perks/EntryDamageZonePerk.h"
#include "perks/ExplodingCorpsePerk.h"
#include "perks/ExplosiveShotsPerk.h"
#include "perks/FirePath.h"
#include "perks/FlyingShields.h"
#include "perks/FlyingShieldsPerk.h"
#include "perks/FrenzyEffect.h"
#include "perks/FrenzyPerk.h"
#include "perks/HeadShotPerk.h"
#include "perks/HealPerk.h"
#include "perks/LightningShotsPerk.h"
#include "perks/MaxHealthPerk.h"
#include "perks/ParamsPerk.h"
#include "perks/PenetratingShotPerk.h"
#include "perks/Perks.h"
#include "perks/PushForcePerk.h"
#include "perks/RicochetShotPerk.h"
#include "perks/SoulEaterPerk.h"
#include "perks/StunningPerk.h"
#include "perks/UnitParamZonePerk.h"
#include "perks/VampiricShotPerk.h"
#include "platform/core/Log.h"
#include "platform/templates/Registry.h"
#include "run_map/MapTypes.h"
#include "run_map/TransformFollower.h"
#include "weapons/WeaponTypes.h"

namespace Game {

// Within this function a base is registered before the types that name it with Base, as
// DotZonePerk is before FirePath. A new perk needs an entry here with each setting that content
// may give; a member left out, such as the constant LightningShotsPerk::Range, is not a setting.
void RegisterPerkTypes() {
    using engine::Registry;
    using namespace Data::Perks;
    // The enumerations, buff presets, zones and parameter values perks name.
    Data::RegisterProgressionTypes();
    Data::RegisterTalentTypes();
    RegisterCombatTypes();
    RegisterWeaponTypes();
    RegisterRunMapTypes();

    Registry::Type<TransformFollower>("TransformFollower");
    // Only the tuning values are listed; owner and currentValue are run-time state. Init
    // overwrites all four with the perk's own values, so what a template gives here lasts only
    // until then.
    Registry::Type<FrenzyEffect>("FrenzyEffect")
        .Field("type", &FrenzyEffect::type)
        .Field("maxEffect", &FrenzyEffect::maxEffect)
        .Field("startFrom", &FrenzyEffect::startFrom)
        .Field("startEffect", &FrenzyEffect::startEffect);
    // The shields, perk and paramsManager members are not registered, so rotationSpeed is the one
    // setting this entry offers.
    Registry::Type<FlyingShields>("FlyingShields").Field("rotationSpeed", &FlyingShields::rotationSpeed);

    // Settings common to the perks: the entries below reach them through Base, some by way of the
    // three event bases or DotZonePerk.
    Registry::Type<BasePerk>("BasePerk")
        .Field("Rarity", &BasePerk::Rarity)
        .Field("Icon", &BasePerk::Icon)
        .Field("MaxStack", &BasePerk::MaxStack)
        .Field("Requirement", &BasePerk::Requirement);
    // These three add no settings of their own. Their actions are pure virtual, so they serve as
    // bases for entries below and cannot be created themselves.
    Registry::Type<OnShootPerk>("OnShootPerk").Base<BasePerk>();
    Registry::Type<OnBulletHitPerk>("OnBulletHitPerk").Base<BasePerk>();
    Registry::Type<OnKillPerk>("OnKillPerk").Base<BasePerk>();

    Registry::Type<Perks>("Perks").Field("Items", &Perks::Items);

    Registry::Type<ParamsPerk>("ParamsPerk").Base<BasePerk>().Field("params", &ParamsPerk::params);
    Registry::Type<AdditionParamsPerk>("AdditionParamsPerk")
        .Base<BasePerk>()
        .Field("paramType", &AdditionParamsPerk::paramType)
        .Field("value", &AdditionParamsPerk::value);
    Registry::Type<MaxHealthPerk>("MaxHealthPerk")
        .Base<BasePerk>()
        .Field("healthValue", &MaxHealthPerk::healthValue);
    Registry::Type<HealPerk>("HealPerk").Base<BasePerk>().Field("healthAmount", &HealPerk::healthAmount);
    // The four zone perks from here to UnitParamZonePerk each derive straight from BasePerk, so
    // zonePrefab is listed again in each of them, and a setting meant for all four has to be added
    // to every entry.
    Registry::Type<DamageZonePerk>("DamageZonePerk")
        .Base<BasePerk>()
        .Field("damageCoef", &DamageZonePerk::damageCoef)
        .Field("damageElement", &DamageZonePerk::damageElement)
        .Field("zonePrefab", &DamageZonePerk::zonePrefab)
        .Field("tickInterval", &DamageZonePerk::tickInterval);
    Registry::Type<DotZonePerk>("DotZonePerk")
        .Base<BasePerk>()
        .Field("damageCoef", &DotZonePerk::damageCoef)
        .Field("damageElement", &DotZonePerk::damageElement)
        .Field("zonePrefab", &DotZonePerk::zonePrefab)
        .Field("tickInterval", &DotZonePerk::tickInterval)
        .Field("affectTimeAfter", &DotZonePerk::affectTimeAfter);
    Registry::Type<EntryDamageZonePerk>("EntryDamageZonePerk")
        .Base<BasePerk>()
        .Field("damageCoef", &EntryDamageZonePerk::damageCoef)
        .Field("damageElement", &EntryDamageZonePerk::damageElement)
        .Field("zonePrefab", &EntryDamageZonePerk::zonePrefab);
    Registry::Type<UnitParamZonePerk>("UnitParamZonePerk")
        .Base<BasePerk>()
        .Field("paramValues", &UnitParamZonePerk::paramValues)
        .Field("zonePrefab", &UnitParamZonePerk::zonePrefab)
        .Field("affectTimeAfter", &UnitParamZonePerk::affectTimeAfter);
    Registry::Type<FlyingShieldsPerk>("FlyingShieldsPerk")
        .Base<BasePerk>()
        .Field("shieldsPrefab", &FlyingShieldsPerk::shieldsPrefab);
    // FrenzyPerk::OnLoaded refuses frenzyEffect, startFrom and maxEffect by these same strings, so
    // a field renamed here has to be renamed there for its messages to match.
    Registry::Type<FrenzyPerk>("FrenzyPerk")
        .Base<BasePerk>()
        .Field("frenzyEffect", &FrenzyPerk::frenzyEffect)
        .Field("type", &FrenzyPerk::type)
        .Field("maxEffect", &FrenzyPerk::maxEffect)
        .Field("startFrom", &FrenzyPerk::startFrom)
        .Field("startEffect", &FrenzyPerk::startEffect);
    // Derives from DotZonePerk, not BasePerk, so only stepTime is listed; the zone's damage,
    // template and timing settings are in the base entry.
    Registry::Type<FirePath>("FirePath").Base<DotZonePerk>().Field("stepTime", &FirePath::stepTime);

    // No fields: the penetration it sets is a constant of the class.
    Registry::Type<PenetratingShotPerk>("PenetratingShotPerk").Base<OnShootPerk>();
    Registry::Type<PushForcePerk>("PushForcePerk")
        .Base<OnShootPerk>()
        .Field("forceMultiply", &PushForcePerk::forceMultiply);
    Registry::Type<RicochetShotPerk>("RicochetShotPerk")
        .Base<OnShootPerk>()
        .Field("ricochetCount", &RicochetShotPerk::ricochetCount);

    // The element setting is called elementType here, where the other perks with a damageCoef call
    // it damageElement.
    Registry::Type<ChainDamagePerk>("ChainDamagePerk")
        .Base<OnBulletHitPerk>()
        .Field("chance", &ChainDamagePerk::chance)
        .Field("damageCoef", &ChainDamagePerk::damageCoef)
        .Field("elementType", &ChainDamagePerk::elementType)
        .Field("dampingCoef", &ChainDamagePerk::dampingCoef)
        .Field("range", &ChainDamagePerk::range)
        .Field("effect", &ChainDamagePerk::effect);
    Registry::Type<DotPerk>("DotPerk")
        .Base<OnBulletHitPerk>()
        .Field("buffPreset", &DotPerk::buffPreset)
        .Field("time", &DotPerk::time)
        .Field("damageCoef", &DotPerk::damageCoef)
        .Field("damageElement", &DotPerk::damageElement)
        .Field("tickInterval", &DotPerk::tickInterval);
    Registry::Type<ExplosiveShotsPerk>("ExplosiveShotsPerk")
        .Base<OnBulletHitPerk>()
        .Field("effectPrefab", &ExplosiveShotsPerk::effectPrefab)
        .Field("explosionRadius", &ExplosiveShotsPerk::explosionRadius)
        .Field("damageCoef", &ExplosiveShotsPerk::damageCoef)
        .Field("damageElement", &ExplosiveShotsPerk::damageElement);
    Registry::Type<HeadShotPerk>("HeadShotPerk")
        .Base<OnBulletHitPerk>()
        .Field("killChance", &HeadShotPerk::killChance)
        .Field("textColor", &HeadShotPerk::textColor);
    Registry::Type<LightningShotsPerk>("LightningShotsPerk")
        .Base<OnBulletHitPerk>()
        .Field("bulletBase", &LightningShotsPerk::bulletBase)
        .Field("damageCoef", &LightningShotsPerk::damageCoef)
        .Field("damageElement", &LightningShotsPerk::damageElement)
        .Field("bulletsCount", &LightningShotsPerk::bulletsCount)
        .Field("bulletSpeed", &LightningShotsPerk::bulletSpeed);
    Registry::Type<StunningPerk>("StunningPerk")
        .Base<OnBulletHitPerk>()
        .Field("stunChance", &StunningPerk::stunChance)
        .Field("stunDuration", &StunningPerk::stunDuration)
        .Field("buffPreset", &StunningPerk::buffPreset);
    Registry::Type<VampiricShotPerk>("VampiricShotPerk")
        .Base<OnBulletHitPerk>()
        .Field("healValue", &VampiricShotPerk::healValue)
        .Field("hitEffectPrefab", &VampiricShotPerk::hitEffectPrefab)
        .Field("healEffectPrefab", &VampiricShotPerk::healEffectPrefab);

    Registry::Type<BurningCorpsePerk>("BurningCorpsePerk")
        .Base<OnKillPerk>()
        .Field("damageCoef", &BurningCorpsePerk::damageCoef)
        .Field("damageElement", &BurningCorpsePerk::damageElement)
        .Field("zonePrefab", &BurningCorpsePerk::zonePrefab)
        .Field("tickInterval", &BurningCorpsePerk::tickInterval)
        .Field("duration", &BurningCorpsePerk::duration)
        .Field("affectTimeAfter", &BurningCorpsePerk::affectTimeAfter);
    Registry::Type<ExplodingCorpsePerk>("ExplodingCorpsePerk")
        .Base<OnKillPerk>()
        .Field("effectPrefab", &ExplodingCorpsePerk::effectPrefab)
        .Field("explosionRadius", &ExplodingCorpsePerk::explosionRadius)
        .Field("damageCoef", &ExplodingCorpsePerk::damageCoef)
        .Field("damageElement", &ExplodingCorpsePerk::damageElement);
    Registry::Type<SoulEaterPerk>("SoulEaterPerk")
        .Base<OnKillPerk>()
        .Field("healValue", &SoulEaterPerk::healValue)
        .Field("killEffectPrefab", &SoulEaterPerk::killEffectPrefab)
        .Field("healEffectPrefab", &SoulEaterPerk::healEffectPrefab);
}

// Returns an empty list when the catalogue loads, and at least one line when it does not. Errors
// logged during a load that still yields a catalogue are not in the list.
std::vector<std::string> CheckPerkContent() {
    RegisterPerkTypes();
    std::vector<std::string> faults;
    // Starts after registration and before the catalogue is asked for, so the lines it holds come
    // from the load.
    engine::LogCapture capture;
    const Data::Perks::Perks* catalogue = Data::Perks::Perks::Instance();
    if (!catalogue) {
        // The loader logs one line per fault, naming the file (the perk's own where it is the
        // perk that is wrong) and the field.
        const std::string instanced = " cannot be instanced.";
        for (const auto& line : capture.Lines()) {
            if (line.level != engine::LogLevel::Error) continue;
            // Skips lines ending in the 21-character suffix. The length test comes first because a
            // shorter line would make the subtraction wrap around, and compare would throw on that
            // position.
            if (line.text.size() >= instanced.size() &&
                line.text.compare(line.text.size() - instanced.size(), instanced.size(),
                                  instanced) == 0)
                continue;
            faults.push_back(line.text);
        }
        // True when no error was logged or each one was skipped above; without this fallback a
        // failed load would look like a good one.
        if (faults.empty())
            faults.push_back(Data::Perks::Perks::AssetPath() + ".json: cannot be loaded");
    }
    return faults;
}

}  // namespace Game
