#pragma once

#include <string>

#include "core/IHaveWeight.h"
#include "items/Item.h"

namespace Game {

// One row of an item drop: a named preset, or any preset of a kind.
struct ItemTypeDrop : public Default::IHaveWeight {
    bool RollPreset = false;
    // Item preset name (Data/Items/Presets/<name>); read when RollPreset is set.
    std::string ItemPreset;
    Data::Items::Item::ItemType ItemType = Data::Items::Item::ItemType::Weapon;
    float WeightValue = 1;

    float Weight() const override { return WeightValue; }
};

}  // namespace Game
