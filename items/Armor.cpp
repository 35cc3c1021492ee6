/*
 * Shows an armor's health and move speed as text, with the difference from the equipped item, and
 * stores both fields as JSON. Differences are taken only against another Armor; a null or other
 * kind of item gives 0. ToJson and ReadMembers use the same two keys, so they must change
 * together.
 */
#include "items/Armor.h"

#include <cmath>

#include "items/ItemJson.h"
#include "items/ItemTexts.h"

namespace Data::Items {

std::string Armor::MainParamText() const {
    return std::to_string(Health);
}
std::string Armor::MainParamPostfix() const {
    return ItemTexts::Localize("HP");
}

void Armor::ShowMainParam(ItemParamText& row, const Item* equipped) const {
    const auto* other = dynamic_cast<const Armor*>(equipped);
    float delta = other ? static_cast<float>(Health - other->Health) : 0.0f;
    row = ItemParamText{MainParamText(), MainParamPostfix(), delta, ItemTexts::F0(delta)};
}

int Armor::ShowParams(std::vector<ItemParamText>& rows, const Item* equipped) const {
    const auto* other = dynamic_cast<const Armor*>(equipped);
    float d = other ? MoveSpeed - other->MoveSpeed : 0.0f;
    // A difference under 0.1 counts as none, in both the number and its text.
    if (std::fabs(d) < 0.1f) d = 0;
    // Only an empty list is grown. Row 0 is overwritten and later rows stay, so go by the returned
    // count.
    if (rows.empty()) rows.resize(1);
    rows[0] = ItemParamText{
        ItemTexts::Format(ItemTexts::Localize("armorMoveSpeed"), {ItemTexts::F1(MoveSpeed)}),
        {},
        d,
        ItemTexts::F1(d)};
    return 1;
}

std::string Armor::ParamsText() const {
    return ItemTexts::Format(ItemTexts::Localize("armorMoveSpeed"), {ItemTexts::F1(MoveSpeed)});
}

engine::Json Armor::ToJson() const {
    engine::Json j = Item::ToJson();
    j["Health"] = Health;
    j["MoveSpeed"] = ItemJson::Number(MoveSpeed);
    return j;
}

void Armor::ReadMembers(const engine::Json& j, const IItemCatalogue& catalogue) {
    Item::ReadMembers(j, catalogue);
    ItemJson::ReadInt(j, "Health", Health);
    ItemJson::ReadFloat(j, "MoveSpeed", MoveSpeed);
}

}  // namespace Data::Items
