#pragma once

#include "items/BonusPreset.h"

namespace Data::Items {

// Adds to one of the hero's additional parameters (experience and money bonuses, heals, extra
// health and shield) each time its items are applied: the hero's record is made afresh for every
// run, so the bonus is added to every run's record once.
class UnitInfoAdditionPramBonusPreset : public BonusPreset {
public:
    // The hero's additional-parameter kind by its number: 0 Health, 1 ExperienceBonus,
    // 2 MoneyBonus, 3 HealOnLevelUp, 4 HealSphereBonus, 5 Shield, 6 HealOnDoor.
    int32_t type = 0;
    float minValue = 0;
    float maxValue = 0;

    static const char* ParamName(int32_t type);
    // Whether the kind is an amount of points (health, shield, heals) rather than a share
    // (experience and money bonuses); it decides how the value is shown.
    static bool IsAmount(int32_t type);
    static constexpr int32_t TypeCount = 7;

    Bonus Create(float rollValue, Item& item) const override;
    std::string InventoryText(const Bonus::Value& data) const override;
    void ReInitUnit(Game::BaseUnit& playerUnit, const Bonus::Value& data) const override;

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
