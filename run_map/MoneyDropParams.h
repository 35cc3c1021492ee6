/*
 * Groups money drop rows in one list, empty by default.
 */
#pragma once

#include <vector>

#include "run_map/MoneyDropRow.h"

namespace Game {

struct MoneyDropParams {
    std::vector<MoneyDropRow> MoneyDropRows;
};

}  // namespace Game
