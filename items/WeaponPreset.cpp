/*
 * Makes a weapon out of a single roll value, which is shared among the parameters by weight. Fixed
 * parameters are written first; then DPS rolls, followed by the others in ParamType order, each
 * step passing a new target to the next. Damage is worked back from the DPS once Cooldown, Bullets
 * and BurstVolume are settled, and bonuses come after that. ReadFields reports the ranges that
 * would upset these divisions.
 */
#include "items/WeaponPreset.h"

#include <vector>

#include "items/ContentFields.h"
#include "items/ItemJson.h"
#include "items/Weapon.h"

namespace Data::Items {

const ItemCreator::RollValueFloat& WeaponPreset::Get(ParamType type) const {
    switch (type) {
        case ParamType::DPS:
            return DPS;
        case ParamType::Cooldown:
            return Cooldown;
        case ParamType::Bullets:
            return Bullets;
        case ParamType::BulletsSector:
            return BulletsSector;
        case ParamType::BulletSpeed:
            return BulletSpeed;
        case ParamType::PushForce:
            return PushForce;
        case ParamType::Range:
            return Range;
        case ParamType::CriticalChance:
            return CriticalChance;
        case ParamType::BurstVolume:
            return BurstVolume;
        case ParamType::BurstScatter:
            return BurstScatter;
        case ParamType::BurstInterval:
            return BurstInterval;
    }
    // Reached only by a number outside the enum.
    return DPS;
}

void WeaponPreset::SetValue(ParamType type, float value, ShootWeaponParams& p) {
    switch (type) {
        case ParamType::DPS:
            break;
        case ParamType::Cooldown:
            p.Cooldown = value;
            break;
        case ParamType::Bullets:
            p.Bullets = ItemJson::RoundToInt(value);
            break;
        case ParamType::BulletsSector:
            p.BulletsSector = value;
            break;
        case ParamType::BulletSpeed:
            p.BulletSpeed = value;
            break;
        case ParamType::PushForce:
            p.PushForce = value;
            break;
        case ParamType::Range:
            p.Range = value;
            break;
        case ParamType::CriticalChance:
            p.CriticalChance = value;
            break;
        case ParamType::BurstVolume:
            p.BurstVolume = ItemJson::RoundToInt(value);
            break;
        case ParamType::BurstScatter:
            p.BurstScatter = value;
            break;
        case ParamType::BurstInterval:
            p.BurstInterval = value;
            break;
    }
}

std::shared_ptr<Item> WeaponPreset::Create(float rollValue, int itemLevel,
                                           Rarity::Type rarity) const {
    auto weapon = std::make_shared<Weapon>();
    weapon->ItemLevel = itemLevel;
    weapon->Rarity = rarity;
    weapon->Type = ItemType;
    weapon->ItemPreset = Self();
    ShootWeaponParams& params = weapon->Params;

    // Fixed parameters take their value at once and leave the roll.
    std::vector<ParamType> rolling;
    // Going through the numbers in order leaves the rolling list in enum order, so DPS, if it
    // rolls at all, is at the front, where the check below looks for it.
    for (int i = 0; i < ParamTypeCount; ++i) {
        auto type = static_cast<ParamType>(i);
        if (Get(type).IsFixed())
            SetValue(type, Get(type).MinValue, params);
        else
            rolling.push_back(type);
    }
    float total = 0;
    for (ParamType t : rolling) total += Get(t).Weight;

    // This is the final value when DPS is fixed: SetValue writes nothing for DPS, so it has to be
    // picked up here.
    float dpsValue = DPS.MinValue;
    float remaining = total;
    size_t first = 0;
    // DPS is handled apart from the loop because its result goes into dpsValue and not into the
    // weapon.
    if (!rolling.empty() && rolling.front() == ParamType::DPS) {
        float r = ItemCreator::Roll(rollValue, DPS.Weight, total);
        dpsValue = DPS.GetValue(r);
        rollValue = ItemCreator::NextTarget(rollValue, r, DPS.Weight, total);
        remaining = total - DPS.Weight;
        first = 1;
    }
    // Each parameter rolls against the weight not yet used, its own included. With DPS, Cooldown
    // and Range rolling at weight 1 each, the total is 3, Cooldown sees 2 and Range sees 1.
    for (size_t i = first; i < rolling.size(); ++i) {
        const auto& range = Get(rolling[i]);
        float r = ItemCreator::Roll(rollValue, range.Weight, remaining);
        SetValue(rolling[i], range.GetValue(r), params);
        rollValue = ItemCreator::NextTarget(rollValue, r, range.Weight, total);
        remaining -= range.Weight;
    }

    // Only the damage grows with the level.
    params.Damage = Game::Damage(dpsValue * params.Cooldown / static_cast<float>(params.Bullets) /
                                     static_cast<float>(params.BurstVolume),
                                 BaseElement);
    // The damage just set is for one bullet, so that the whole weapon reaches the rolled DPS: 100
    // DPS with a cooldown of 0.8, 2 bullets and a burst of 4 gives 100 x 0.8 / 2 / 4 = 10. The
    // level is applied on top of that.
    params.Damage.Value = ScaleValue(params.Damage.Value, itemLevel);
    params.Penetrating = Penetrating;
    params.Ricochets = Ricochets;

    // Must come after the parameters are written, because a weapon bonus changes Params in place
    // and a later assignment would wipe it out. The burst check below in turn needs the cooldown
    // and interval as the bonuses left them: a cooldown of 0.3, a burst of 3 and an interval of
    // 0.1 would need 0.1 x 4 = 0.4, so the interval becomes 0.3 / 4 = 0.075.
    weapon->Bonuses = RollBonuses(*weapon, ItemCreator::Roll(rollValue, 0.25f));

    // A burst must fit inside the cooldown.
    if (params.BurstVolume >= 2 &&
        params.Cooldown < params.BurstInterval * static_cast<float>(params.BurstVolume + 1))
        params.BurstInterval = params.Cooldown / static_cast<float>(params.BurstVolume + 1);

    // Done last, since it is handed the finished weapon with its bonuses.
    weapon->NameKeys = GenerateNameKeys(*weapon, rarity);
    return weapon;
}

void WeaponPreset::ReadFields(const ContentFields& f) {
    DPS = ItemCreator::RollValueFloat::Read(f, "DPS");
    Cooldown = ItemCreator::RollValueFloat::Read(f, "Cooldown");
    Bullets = ItemCreator::RollValueFloat::Read(f, "Bullets");
    BulletsSector = ItemCreator::RollValueFloat::Read(f, "BulletsSector");
    BulletSpeed = ItemCreator::RollValueFloat::Read(f, "BulletSpeed");
    PushForce = ItemCreator::RollValueFloat::Read(f, "PushForce");
    Range = ItemCreator::RollValueFloat::Read(f, "Range");
    CriticalChance = ItemCreator::RollValueFloat::Read(f, "CriticalChance");
    BurstVolume = ItemCreator::RollValueFloat::Read(f, "BurstVolume");
    BurstScatter = ItemCreator::RollValueFloat::Read(f, "BurstScatter");
    BurstInterval = ItemCreator::RollValueFloat::Read(f, "BurstInterval");
    // The position of the name is cast straight to ElementType, so this list must keep the order
    // of that enum.
    BaseElement = static_cast<Game::ElementType>(
        f.Enum("BaseElement", {"Physic", "Fire", "Frost", "Lighting", "Acid"}, 0));
    Penetrating = f.Int("Penetrating", 0);
    Ricochets = f.Int("Ricochets", 0);

    // Damage divides by these; zero or less would make it infinite or negative.
    auto atLeastOne = [&](const char* field, const ItemCreator::RollValueFloat& r) {
        // Both ends are tested, so a range written backwards is caught as well.
        if (r.MinValue < 1 || r.MaxValue < 1)
            f.Report(field, "MinValue and MaxValue must be at least 1");
    };
    atLeastOne("Bullets", Bullets);
    atLeastOne("BurstVolume", BurstVolume);
    // A cooldown of 0 would make the damage 0 and the shoot speed infinite.
    if (Cooldown.MinValue <= 0 || Cooldown.MaxValue <= 0)
        f.Report("Cooldown", "MinValue and MaxValue must be above 0");
    // A bullet without speed hangs in the air, a negative one flies back over the shooter, and
    // one without range vanishes at the muzzle.
    auto above = [&](const char* field, const ItemCreator::RollValueFloat& r) {
        if (r.MinValue <= 0 || r.MaxValue <= 0)
            f.Report(field, "MinValue and MaxValue must be above 0");
    };
    above("DPS", DPS);
    above("BulletSpeed", BulletSpeed);
    above("Range", Range);
    auto atLeastZero = [&](const char* field, const ItemCreator::RollValueFloat& r) {
        // Zero is allowed here, unlike in the checks above; it is the default for the sector, the
        // push and the scatter.
        if (r.MinValue < 0 || r.MaxValue < 0)
            f.Report(field, "MinValue and MaxValue must be 0 or more");
    };
    atLeastZero("BulletsSector", BulletsSector);
    atLeastZero("PushForce", PushForce);
    atLeastZero("BurstScatter", BurstScatter);
    atLeastZero("BurstInterval", BurstInterval);
    // This limits only the preset's own range; a critical chance bonus is added to the rolled
    // value later.
    if (CriticalChance.MinValue < 0 || CriticalChance.MaxValue < 0 || CriticalChance.MinValue > 1 ||
        CriticalChance.MaxValue > 1)
        f.Report("CriticalChance", "MinValue and MaxValue must be from 0 to 1");
    if (Penetrating < 0) f.Report("Penetrating", "must be 0 or more");
    if (Ricochets < 0) f.Report("Ricochets", "must be 0 or more");
}

}  // namespace Data::Items
