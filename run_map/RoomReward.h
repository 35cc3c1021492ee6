#pragma once
// A chest a cleared room may offer, drawn by Chance.

#include "core/IHaveWeight.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

struct RoomReward : public Default::IHaveWeight {
    engine::TemplateRef Chest;
    float Chance = 1;

    float Weight() const override { return Chance; }
};

}  // namespace Game
