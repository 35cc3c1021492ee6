/*
 * Declares the armor item, which adds health and a move speed to Item, with their texts,
 * comparison rows and stored form.
 */
#pragma once

#include "items/Item.h"

namespace Data::Items {

class Armor : public Item {
public:
    // Type is set here, so armor carries its kind before bonuses are rolled.
    Armor() { Type = ItemType::Armor; }

    int32_t Health = 0;
    float MoveSpeed = 0;  // becomes the hero's base move speed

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
