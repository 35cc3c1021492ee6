/*
 * Declares the backpack item, which adds health, a shield and the shield's recharge times to Item.
 */
#pragma once

#include "items/Item.h"

namespace Data::Items {

class Backpack : public Item {
public:
    Backpack() { Type = ItemType::Backpack; }

    int32_t Health = 0;
    // At 0 the texts show Health as the main parameter and leave out the recharge rows.
    int32_t Shield = 0;
    // Reload bonuses divide this time, so a positive one shortens it.
    float ShieldReloadTime = 0;   // seconds for a full recharge
    float ShieldReloadDelay = 0;  // seconds without hits before recharging starts

    std::string MainParamText() const override;
    std::string MainParamPostfix() const override;
    std::string ParamsText() const override;
    void ShowMainParam(ItemParamText& row, const Item* equipped) const override;
    int ShowParams(std::vector<ItemParamText>& rows, const Item* equipped) const override;
    engine::Json ToJson() const override;

protected:
    void ReadMembers(const engine::Json& j, const IItemCatalogue& catalogue) override;
};

}  // namespace Data::Items
