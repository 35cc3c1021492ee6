#pragma once

namespace Game {

// Registers the bullets, zones, traps and their parts with the template registry (and the combat
// types they build on). The executable and each test that loads weapon content call it; twice is
// harmless.
void RegisterWeaponTypes();

}  // namespace Game
