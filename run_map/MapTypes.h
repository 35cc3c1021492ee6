#pragma once
// The map and spawning types that content can name.

namespace Game {

void RegisterRunMapTypes();

}  // namespace Game
