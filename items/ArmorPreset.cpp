/*
 * Makes an armor from two weighted ranges, then gives it bonuses and a name. The health roll feeds
 * NextTarget, whose result is the target for both the speed roll and the bonuses, so the order of
 * the steps matters.
 */
#include "items/ArmorPreset.h"

#include "items/Armor.h"
#include "items/ContentFields.h"
#include "items/ItemJson.h"

namespace Data::Items {

std::shared_ptr<Item> ArmorPreset::Create(float rollValue, int itemLevel,
                                          Rarity::Type rarity) const {
    auto armor = std::make_shared<Armor>();
    armor->ItemLevel = itemLevel;
    armor->Rarity = rarity;
    armor->ItemPreset = Self();
    float total = health.Weight + moveSpeed.Weight;
    float r1 = ItemCreator::Roll(rollValue, health.Weight, total);
    armor->Health = ItemJson::RoundToInt(ScaleValue(health.GetValue(r1), itemLevel));
    rollValue = ItemCreator::NextTarget(rollValue, r1, health.Weight, total);
    // Health's weight is spent by now: with weights 1 and 3, this roll gets 3 of 3.
    float r2 = ItemCreator::Roll(rollValue, moveSpeed.Weight, total - health.Weight);
    // Speed is the same at every level.
    armor->MoveSpeed = moveSpeed.GetValue(r2);
    // Bonuses roll around the target as it stood after the first parameter.
    armor->Bonuses = RollBonuses(*armor, ItemCreator::Roll(rollValue, 0.25f));
    // Bonuses lend words to the name, so they must be in place first.
    armor->NameKeys = GenerateNameKeys(*armor, rarity);
    return armor;
}

void ArmorPreset::ReadFields(const ContentFields& f) {
    health = ItemCreator::RollValueFloat::Read(f, "health");
    moveSpeed = ItemCreator::RollValueFloat::Read(f, "moveSpeed");
    // Positive weights keep the totals passed to Roll above 0.
    if (health.Weight <= 0) f.Report("health.Weight", "must be above 0");
    if (moveSpeed.Weight <= 0) f.Report("moveSpeed.Weight", "must be above 0");
}

}  // namespace Data::Items
