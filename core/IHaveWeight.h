#pragma once

namespace Default {

// Anything a weighted roll can pick: rarities, rooms, rewards, loot rows.
class IHaveWeight {
public:
    virtual ~IHaveWeight() = default;
    virtual float Weight() const = 0;
};

}  // namespace Default
