/*
 * Declares the bonus kind that alters an armor's health or move speed by a rolled fraction.
 */
#pragma once

#include "items/BonusPreset.h"

namespace Data::Items {

// Changes one armor parameter once, when the armor is made.
class ArmorParamBonusPreset : public BonusPreset {
public:
    // Authored data may use these numbers in place of names, so keep them stable.
    enum class ArmorParam : int32_t { Health = 0, MoveSpeed = 1 };
    static const char* ParamName(ArmorParam param);

    ArmorParam type = ArmorParam::Health;
    // A fraction: 0.1 adds a tenth.
    float minValue = 0;
    float maxValue = 0;

    Bonus Create(float rollValue, Item& item) const override;
    std::string InventoryText(const Bonus::Value& data) const override;
    bool Fits(Item::ItemType type) const override { return type == Item::ItemType::Armor; }

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
