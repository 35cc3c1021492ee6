#pragma once

#include <string>
#include <vector>

namespace Game {

// Registers the bullets, zones, traps and their parts with the template registry (and the combat
// types they build on). The executable and each test that loads weapon content call it; twice is
// harmless.
void RegisterWeaponTypes();
// The faults of the weapons' own content files (the bullet pool); templates are checked with
// every other template.
std::vector<std::string> CheckBulletContent();

}  // namespace Game
