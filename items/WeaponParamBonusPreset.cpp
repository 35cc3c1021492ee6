/*
 * Changes one parameter of a weapon at the moment the bonus is created. The result lives in the
 * weapon's Params, while the Bonus keeps the rolled share for InventoryText. Because Create writes
 * into the item, calling it twice on one weapon applies the change twice.
 */
#include "items/WeaponParamBonusPreset.h"

#include "items/ContentFields.h"
#include "items/ItemTexts.h"
#include "items/Weapon.h"

namespace Data::Items {

namespace {
const std::vector<const char*>& Names() {
    static const std::vector<const char*> names{"Damage", "Cooldown", "BulletSpeed", "PushForce",
                                                "CriticalChance"};
    return names;
}
}  // namespace

const char* WeaponParamBonusPreset::ParamName(WeaponParam param) {
    return Names()[static_cast<size_t>(param)];
}

Bonus WeaponParamBonusPreset::Create(float rollValue, Item& item) const {
    float v = Lerp(minValue, maxValue, rollValue);
    if (auto* weapon = dynamic_cast<Weapon*>(&item)) {
        auto& p = weapon->Params;
        switch (type) {
            case WeaponParam::Damage:
                // Works on the current value, so bonuses compound: with v = 0.2, damage 50 becomes
                // 60, and a second such bonus makes it 72.
                p.Damage.Value *= 1.0f + v;
                break;
            case WeaponParam::Cooldown:
                // A positive bonus means faster fire, hence the division: v = 0.25 turns 0.8 s
                // into 0.64 s. The burst interval shrinks by the same factor, so a burst keeps its
                // proportion to the cooldown.
                p.Cooldown /= 1.0f + v;
                p.BurstInterval /= 1.0f + v;
                break;
            case WeaponParam::BulletSpeed:
                p.BulletSpeed *= 1.0f + v;
                break;
            case WeaponParam::PushForce:
                p.PushForce *= 1.0f + v;
                break;
            case WeaponParam::CriticalChance:
                // Added rather than multiplied, so a weapon whose chance is 0 gains from it too.
                p.CriticalChance += v;
                break;
        }
    }
    return Bonus(Self(), v);
}

std::string WeaponParamBonusPreset::InventoryText(const Bonus::Value& data) const {
    std::string key = std::string(ParamName(type)) + "_WeaponParamBonus";
    return ItemTexts::Format(ItemTexts::Localize(key), {ItemTexts::P0(AsFloat(data))});
}

void WeaponParamBonusPreset::ReadFields(const ContentFields& f) {
    type = static_cast<WeaponParam>(f.Enum("type", Names()));
    minValue = f.Float("minValue");
    maxValue = f.Float("maxValue", minValue);
    // A cooldown divides by 1 + v.
    if (type == WeaponParam::Cooldown && (minValue <= -1 || maxValue <= -1))
        f.Report("minValue", "a cooldown bonus must stay above -1");
}

}  // namespace Data::Items
