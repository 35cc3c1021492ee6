#pragma once
// Scenes authored in content, and the check of every template and scene.
//
// content/scenes/<name>.json:
//   {"objects": [ {"template": "Hero", "position": [0, 0, 0]}, {"name": "Light", ...} ]}
// Each entry is an object in the template form of Templates.h (often just a template copy);
// references inside an entry resolve within that entry's tree.

#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace engine {

// Makes the running engine's SceneManager build scene "X" from content/scenes/X.json.
void InstallTemplateSceneLoader();
// Builds the scene's root objects into scene; throws TemplateError on bad content (what was
// built of the failing entry is removed).
void BuildSceneFromContent(const std::string& name, Scene& scene);
// Loads every template and builds every scene of the content folder in scratch space, where
// nothing wakes. One message per broken file; empty when all is well (--check-content).
std::vector<std::string> CheckTemplateContent();

}  // namespace engine
