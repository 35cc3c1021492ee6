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
// Loads and checks every content file, as --check-content and every start do: templates,
// scenes, engine tables, the item catalogue with the bonus presets, buff looks and 3D
// templates it names, the level tables and the skins with their body models. One line per
// fault (file, entry, field, what was expected); empty when the content is sound. Run it inside
// an engine, after nothing else has loaded content.
std::vector<std::string> CheckContent();

}  // namespace app
