#pragma once

#include "items/BonusPreset.h"

namespace Data::Items {

// Changes one backpack parameter once, when the backpack is made. Health and shield amounts
// grow with the backpack's level.
class BackpackParamBonusPreset : public BonusPreset {
public:
    enum class BackpackParam : int32_t { Health = 0, Shield = 1, ReloadSpeed = 2, ReloadDelay = 3 };
    static const char* ParamName(BackpackParam param);

    BackpackParam type = BackpackParam::Shield;
    float minValue = 0;
    float maxValue = 0;

    Bonus Create(float rollValue, Item& item) const override;
    std::string InventoryText(const Bonus::Value& data) const override;
    bool Fits(Item::ItemType type) const override { return type == Item::ItemType::Backpack; }

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
