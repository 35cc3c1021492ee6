#pragma once

#include "platform/core/Json.h"

namespace Data::Items {

// What a stun bonus rolled. Stored as a JSON object with exactly these members.
struct StunData {
    float Chance = 0;
    float Duration = 0;

    engine::Json ToJson() const;
    static StunData FromJson(const engine::Json& j);
    bool operator==(const StunData&) const = default;
};

}  // namespace Data::Items
