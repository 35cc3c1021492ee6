#pragma once
// Checks of ability values that the field reader cannot judge alone: a dash speed at or below 0
// would dash and wait for ever, locking the ability; a weapon's burst or bullet count outside
// 1 to 100 fires nothing or floods the pool.

#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace Game {

// One line per fault, naming the file, the object path, the component and the field.
void CheckWeaponTemplate(const engine::Json& root, const std::string& file,
                         std::vector<std::string>& faults);
// Every template of the content folder; empty when all is well. The content check calls it.
std::vector<std::string> CheckWeaponContent();

}  // namespace Game
