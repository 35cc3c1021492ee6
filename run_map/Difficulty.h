#pragma once
// How a room range's enemies grow stronger room by room: each authored multiplier scaled by a
// polynomial of the room's distance from the start of its range.

#include <vector>

#include "combat/ParamsManager.h"

namespace Game {

struct Difficulty {
    std::vector<ParamsManager::ParamValue> paramsMultiply;
    std::vector<float> polynomialCoefs;

    // The multipliers for a room `progress` rooms into its range.
    std::vector<ParamsManager::ParamValue> Get(int progress) const;
    // P(progress) = sum of coefs[k] * progress^k.
    float Factor(int progress) const;
};

}  // namespace Game
