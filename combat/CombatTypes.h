#pragma once

namespace Game {

// Registers the combat components, their authored fields and the buff preset asset with the
// template registry. The executable and each test that loads combat content call it; twice is
// harmless.
void RegisterCombatTypes();

}  // namespace Game
