#pragma once
// A range of room numbers and what its rooms are drawn from.

#include <string>
#include <vector>

#include "run_map/Difficulty.h"
#include "run_map/RoomPull.h"
#include "run_map/RoomReward.h"

namespace Game {

struct RoomInfo {
    std::string Name;
    int FromRoomId = 0;
    int ToRoomId = 0;  // inclusive
    std::vector<RoomPull> RoomsPull;
    Game::Difficulty Difficulty;
    float EnemiesDropMoney = 0;
    std::vector<RoomReward> Reward;
    float ExpMultiply = 1;
};

}  // namespace Game
