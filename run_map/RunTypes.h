#pragma once

namespace Game::Map {

// Registers the run state with the content registry, so a battle scene can hold it.
void RegisterRunTypes();

}  // namespace Game::Map
