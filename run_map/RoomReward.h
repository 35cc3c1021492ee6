#pragma once
// A chest a cleared room may offer, drawn by Chance.

#include "core/IHaveWeight.h"
#include "platform/templates/TemplateRef.h"
#include "run_map/ItemLevelRoll.h"

namespace Game {

struct RoomReward : public Default::IHaveWeight {
    engine::TemplateRef Chest;
    // The level of the chest's items, around the average level of what the hero wears.
    ItemLevelRoll itemLevel;
    float Chance = 1;

    float Weight() const override { return Chance; }
};

}  // namespace Game
