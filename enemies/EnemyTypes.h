#pragma once

#include <string>
#include <vector>

namespace Game {

// Registers the enemy components, the pool's preload row and the enemy catalogue with the
// content registry (the combat and talent types they build on too); twice is harmless.
void RegisterEnemyTypes();

// Checks every enemy template and the enemy catalogue: numbers a battle cannot use, and piece
// templates that split back into themselves (a kill would never end). One line per fault.
std::vector<std::string> CheckEnemyContent();

}  // namespace Game
