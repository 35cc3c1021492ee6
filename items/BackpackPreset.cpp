/*
 * Makes a backpack by rolling four weighted parameters in turn, then its bonuses and name. One
 * target runs through the rolls: after each of the first three, NextTarget works out a new one
 * from the result. Health and shield are scaled by item level, the two times are not.
 */
#include "items/BackpackPreset.h"

#include "items/Backpack.h"
#include "items/ContentFields.h"
#include "items/ItemJson.h"

namespace Data::Items {

std::shared_ptr<Item> BackpackPreset::Create(float rollValue, int itemLevel,
                                             Rarity::Type rarity) const {
    auto backpack = std::make_shared<Backpack>();
    backpack->ItemLevel = itemLevel;
    backpack->Rarity = rarity;
    backpack->ItemPreset = Self();
    // This order fixes what values[0] to values[3] mean below.
    const ItemCreator::RollValueFloat* ranges[] = {&health, &shield, &shieldReloadTime,
                                                   &shieldReloadDelay};
    float total = 0;
    for (const auto* r : ranges) total += r->Weight;
    // Weight not yet rolled. With four weights of 1 the rolls get 4, 3, 2 and 1, while NextTarget
    // gets 4 each time.
    float remaining = total;
    float values[4] = {};
    for (int i = 0; i < 4; ++i) {
        float r = ItemCreator::Roll(rollValue, ranges[i]->Weight, remaining);
        values[i] = ranges[i]->GetValue(r);
        // The last parameter leaves the target as it is.
        if (i < 3) rollValue = ItemCreator::NextTarget(rollValue, r, ranges[i]->Weight, total);
        remaining -= ranges[i]->Weight;
    }
    backpack->Health = ItemJson::RoundToInt(ScaleValue(values[0], itemLevel));
    backpack->Shield = ItemJson::RoundToInt(ScaleValue(values[1], itemLevel));
    backpack->ShieldReloadTime = values[2];
    backpack->ShieldReloadDelay = values[3];
    // Comes after the parameters, since setting them later would overwrite what a bonus changed.
    backpack->Bonuses = RollBonuses(*backpack, ItemCreator::Roll(rollValue, 0.25f));
    backpack->NameKeys = GenerateNameKeys(*backpack, rarity);
    return backpack;
}

void BackpackPreset::ReadFields(const ContentFields& f) {
    const char* names[] = {"health", "shield", "shieldReloadTime", "shieldReloadDelay"};
    // Paired with names by position.
    ItemCreator::RollValueFloat* ranges[] = {&health, &shield, &shieldReloadTime,
                                             &shieldReloadDelay};
    for (int i = 0; i < 4; ++i) {
        *ranges[i] = ItemCreator::RollValueFloat::Read(f, names[i]);
        if (ranges[i]->Weight <= 0) f.Report(std::string(names[i]) + ".Weight", "must be above 0");
    }
}

}  // namespace Data::Items
