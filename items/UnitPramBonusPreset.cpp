/*
 * Adds a rolled share to one parameter of the unit's ParamsManager. Create fixes the number in the
 * Bonus, InventoryText shows it, and ReInitUnit adds it each time it is called. Repeated calls
 * pile up: 0.05 applied twice gives 0.1 unless the unit's Init has dropped the earlier additions
 * in between.
 */
#include "items/UnitPramBonusPreset.h"

#include "combat/BaseUnit.h"
#include "items/ContentFields.h"
#include "items/ItemTexts.h"

namespace Data::Items {

namespace {
// The order must follow ParamTypes, because ReadFields casts the position of a name straight to
// that enum.
const std::vector<const char*>& Names() {
    static const std::vector<const char*> names{"Health",     "MoveSpeed",      "Damage",
                                                "ShootSpeed", "CriticalChance", "DodgeChance",
                                                "Armor",      "BulletSpeed",    "Shield"};
    return names;
}
}  // namespace

const char* UnitPramBonusPreset::ParamName(Game::ParamsManager::ParamTypes type) {
    // There is no range check, so the type must be one the table covers.
    return Names()[static_cast<size_t>(type)];
}

Bonus UnitPramBonusPreset::Create(float rollValue, Item&) const {
    return Bonus(Self(), Lerp(minValue, maxValue, rollValue));
}

std::string UnitPramBonusPreset::InventoryText(const Bonus::Value& data) const {
    std::string key = std::string(ParamName(type)) + "_UnitPramBonus";
    return ItemTexts::Format(ItemTexts::Localize(key), {ItemTexts::P0(AsFloat(data))});
}

void UnitPramBonusPreset::ReInitUnit(Game::BaseUnit& playerUnit, const Bonus::Value& data) const {
    if (auto* params = playerUnit.ParamsManager()) params->AddParams(type, AsFloat(data));
}

void UnitPramBonusPreset::ReadFields(const ContentFields& f) {
    type = static_cast<Game::ParamsManager::ParamTypes>(f.Enum("type", Names()));
    minValue = f.Float("minValue");
    // Read after minValue, which serves as its fallback.
    maxValue = f.Float("maxValue", minValue);
}

}  // namespace Data::Items
