/*
 * Ties GameInfo to its text name in the engine's type registry.
 */
#include "run_map/RunTypes.h"

#include "platform/templates/Registry.h"
#include "run_map/GameInfo.h"

namespace Game::Map {

void RegisterRunTypes() {
    engine::Registry::Type<GameInfo>("GameInfo");
}

}  // namespace Game::Map
