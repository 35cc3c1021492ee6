/*
 * An item that carries shooting parameters and overrides how items are shown, compared and stored,
 * so code holding a plain Item reaches the weapon's versions through virtual calls.
 */
#pragma once

#include "items/Item.h"
#include "items/ShootWeaponParams.h"

namespace Data::Items {

class Weapon : public Item {
public:
    Weapon() { Type = ItemType::Weapon; }

    // Filled by WeaponPreset::Create or ReadMembers, and changed in place by
    // WeaponParamBonusPreset.
    ShootWeaponParams Params;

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
