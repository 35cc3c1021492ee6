/*
 * Sorts buff presets into two kinds with fixed integer values.
 */
#pragma once

#include <cstdint>

namespace Game {

enum class BuffType : int32_t { Buff = 0, DeBuff = 1 };

}  // namespace Game
