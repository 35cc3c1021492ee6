#pragma once
// The perk kinds and their behaviours as content types, and the check of the perk catalogue.

#include <string>
#include <vector>

namespace Game {

void RegisterPerkTypes();
// Loads the catalogue and every perk it names; one line per fault, each naming the file and the
// field. Empty when all is sound.
std::vector<std::string> CheckPerkContent();

}  // namespace Game
