#pragma once
// The pick-up, falling-spawn and reward-chest types that content can name.

namespace Game {

void RegisterLootTypes();

}  // namespace Game
