#pragma once

#include "combat/Damage.h"
#include "platform/core/Json.h"

namespace Data::Items {

// What a damage-over-time bonus rolled. Stored as a JSON object with exactly these members.
struct DotData {
    Game::Damage Damage;  // per tick
    float TickInterval = 0;
    float Time = 0;
    float Chance = 0;

    engine::Json ToJson() const;
    static DotData FromJson(const engine::Json& j);
    bool operator==(const DotData&) const = default;
};

}  // namespace Data::Items
