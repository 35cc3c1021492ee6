#pragma once

namespace Game {

// Registers the abilities, the shooting weapons, their hand poses and the weapon controller with
// the template registry. RegisterCombatTypes calls it (the hero's skins name weapon objects);
// twice is harmless.
void RegisterWeaponControllerTypes();

}  // namespace Game
