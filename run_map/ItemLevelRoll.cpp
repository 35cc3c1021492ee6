#include "run_map/ItemLevelRoll.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace Game {

int ItemLevelRoll::Roll(float avgItemLevel) const {
    float r = engine::Random::Range(avgItemLevel - DownRollStep, avgItemLevel + UpRollStep);
    // Lower bound first: a table whose minimum is above its maximum still ends at the maximum.
    r = std::min(std::max(r, MinItemLevel), MaxItemLevel);
    if (!std::isfinite(r)) r = MinItemLevel;
    // nearbyint rounds to nearest, halves to even, under the default rounding mode.
    return static_cast<int>(std::nearbyint(r));
}

}  // namespace Game
