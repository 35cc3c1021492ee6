/*
 * A bonus that fits weapons only and takes effect in Create, by changing the item it is given
 * rather than a unit in battle.
 */
#pragma once

#include "items/BonusPreset.h"

namespace Data::Items {

// Changes one weapon parameter once, when the weapon is made.
class WeaponParamBonusPreset : public BonusPreset {
public:
    // The numbers are positions in the name table used by ParamName and ReadFields, so a new kind
    // needs its name at the same place.
    enum class WeaponParam : int32_t {
        Damage = 0,
        Cooldown = 1,
        BulletSpeed = 2,
        PushForce = 3,
        CriticalChance = 4
    };
    static const char* ParamName(WeaponParam param);

    WeaponParam type = WeaponParam::Damage;
    float minValue = 0;
    float maxValue = 0;

    Bonus Create(float rollValue, Item& item) const override;
    std::string InventoryText(const Bonus::Value& data) const override;
    bool Fits(Item::ItemType type) const override { return type == Item::ItemType::Weapon; }

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
