#pragma once
// What every start of the game does before the first frame: the content types are registered,
// the engine's systems are added, and the authored content can be checked.

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// Registers every content type with the registry; harmless to call twice.
void RegisterContentTypes();
// Reads the renderer's settings and adds the engine systems the game runs with (tweens, ...).
// Throws ContentError on bad content.
void AddSystems(engine::Engine& engine);
// Loads and checks every content file; one message per fault.
std::vector<std::string> CheckContent();

}  // namespace app
