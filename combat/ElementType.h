#pragma once

#include <cstdint>

namespace Game {

// Colours the damage number and picks the target's resistance.
enum class ElementType : int32_t { Physic = 0, Fire = 1, Frost = 2, Lighting = 3, Acid = 4 };

}  // namespace Game
