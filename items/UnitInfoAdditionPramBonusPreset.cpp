/*
 * Rolls a number for one of the hero's additional parameters and adds it to the hero's record at
 * every re-initialisation. Create fixes the number inside the Bonus, and from then on
 * InventoryText and ReInitUnit work from that stored number, not from the range. The kind is a
 * plain integer that is both an index into the name table and a cast to AdditionParamsType, so the
 * two orders must match.
 */
#include "items/UnitInfoAdditionPramBonusPreset.h"

#include "combat/PlayerUnit.h"
#include "items/ContentFields.h"
#include "items/ItemTexts.h"

namespace Data::Items {

namespace {
const std::vector<const char*>& Names() {
    static const std::vector<const char*> names{"Health",        "ExperienceBonus", "MoneyBonus",
                                                "HealOnLevelUp", "HealSphereBonus", "Shield",
                                                "HealOnDoor"};
    return names;
}
}  // namespace

// A number outside the table, such as 99, gives "Unknown" instead of reading past the end.
const char* UnitInfoAdditionPramBonusPreset::ParamName(int32_t type) {
    return type >= 0 && type < TypeCount ? Names()[static_cast<size_t>(type)] : "Unknown";
}

bool UnitInfoAdditionPramBonusPreset::IsAmount(int32_t type) {
    return type != 1 && type != 2;  // ExperienceBonus and MoneyBonus are shares
}

Bonus UnitInfoAdditionPramBonusPreset::Create(float rollValue, Item&) const {
    // The item is left as it is; the effect comes later, through ReInitUnit.
    return Bonus(Self(), Lerp(minValue, maxValue, rollValue));
}

std::string UnitInfoAdditionPramBonusPreset::InventoryText(const Bonus::Value& data) const {
    std::string key = std::string(ParamName(type)) + "_UnitInfoAdditionPramBonus";
    float v = AsFloat(data);
    return ItemTexts::Format(ItemTexts::Localize(key),
                             {IsAmount(type) ? ItemTexts::F0(v) : ItemTexts::P0(v)});
}

void UnitInfoAdditionPramBonusPreset::ReInitUnit(Game::BaseUnit& playerUnit,
                                                 const Bonus::Value& data) const {
    // Only the hero has a record of additions; enemies wear no items.
    auto* hero = dynamic_cast<Game::PlayerUnit*>(&playerUnit);
    if (!hero || type < 0 || type >= TypeCount) return;
    // Adds to what the entry already holds, so two bonuses of 0.15 and 0.05 give 0.2, and a second
    // call on the same record counts twice.
    if (auto* entry = hero->UnitInfo().GetAdditionParam(static_cast<Game::AdditionParamsType>(type)))
        entry->Value += AsFloat(data);
}

void UnitInfoAdditionPramBonusPreset::ReadFields(const ContentFields& f) {
    type = f.Enum("type", Names());
    minValue = f.Float("minValue");
    maxValue = f.Float("maxValue", minValue);
}

}  // namespace Data::Items
