#pragma once

namespace Game {

// The level of a dropped item, rolled around the average level of what the hero wears.
struct ItemLevelRoll {
    float MinItemLevel = 1;
    float MaxItemLevel = 1;
    float DownRollStep = 2;
    float UpRollStep = 2;

    // Uniform in [avg - DownRollStep, avg + UpRollStep], clamped to the levels, rounded with
    // halves to even.
    int Roll(float avgItemLevel) const;
};

}  // namespace Game
