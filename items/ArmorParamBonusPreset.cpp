/*
 * Rolls a fraction between minValue and maxValue and changes an armor's health or move speed by
 * it, once, in Create. The returned Bonus records the fraction; the change itself already sits in
 * the armor's fields.
 */
#include "items/ArmorParamBonusPreset.h"

#include "items/Armor.h"
#include "items/ContentFields.h"
#include "items/ItemJson.h"
#include "items/ItemTexts.h"

namespace Data::Items {

namespace {
// The order must match the ArmorParam values, which index this list.
const std::vector<const char*>& Names() {
    static const std::vector<const char*> names{"Health", "MoveSpeed"};
    return names;
}
}  // namespace

const char* ArmorParamBonusPreset::ParamName(ArmorParam param) {
    return Names()[static_cast<size_t>(param)];
}

Bonus ArmorParamBonusPreset::Create(float rollValue, Item& item) const {
    float v = Lerp(minValue, maxValue, rollValue);
    // Another kind of item stays unchanged but still gets a Bonus. On armor, 0.1 turns 200 health
    // into 220.
    if (auto* armor = dynamic_cast<Armor*>(&item)) {
        if (type == ArmorParam::Health)
            armor->Health += ItemJson::RoundToInt(static_cast<float>(armor->Health) * v);
        else
            armor->MoveSpeed *= 1.0f + v;
    }
    return Bonus(Self(), v);
}

std::string ArmorParamBonusPreset::InventoryText(const Bonus::Value& data) const {
    std::string key = std::string(ParamName(type)) + "_ArmorParamBonus";
    return ItemTexts::Format(ItemTexts::Localize(key), {ItemTexts::P0(AsFloat(data))});
}

void ArmorParamBonusPreset::ReadFields(const ContentFields& f) {
    type = static_cast<ArmorParam>(f.Enum("type", Names()));
    minValue = f.Float("minValue");
    maxValue = f.Float("maxValue", minValue);
}

}  // namespace Data::Items
