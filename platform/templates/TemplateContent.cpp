/*
 * Turns scene files into live root objects and tests all authored content. Every entry of a scene
 * goes through the same object builder that templates use, so both share one format and one kind
 * of error. The installed loader builds into the scene it is handed, while the content check
 * collects messages instead of stopping at the first fault.
 */
#include "platform/templates/TemplateContent.h"

#include "platform/core/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/templates/TemplateError.h"
#include "platform/templates/Templates.h"

namespace engine {

namespace {
std::string ScenePath(const std::string& name) {
    return "scenes/" + name + ".json";
}

// Expects a path inside folder that ends in ".json". With folder "templates",
// "templates/Enemies/Slime.json" loses its first 10 characters and its last 5 and becomes
// "Enemies/Slime".
std::string Stem(const std::string& file, const std::string& folder) {
    std::string s = file.substr(folder.size() + 1);
    return s.substr(0, s.size() - 5);  // ".json"
}
}  // namespace

void BuildSceneFromContent(const std::string& name, Scene& scene) {
    std::string file = ScenePath(name);
    Json json;
    try {
        json = Resources::LoadJson(file);
    } catch (const ContentError& e) {
        throw TemplateError(file, "", "", e.what());
    }
    if (!json.is_object()) throw TemplateError(file, "", "", "expected {\"objects\": [...]}");
    for (const auto& [key, value] : json.items())
        if (key != "objects") throw TemplateError(file, "", key, "unknown key in a scene");
    auto objects = json.find("objects");
    // A scene without "objects" is valid and simply empty.
    if (objects == json.end()) return;
    if (!objects->is_array())
        throw TemplateError(file, "", "objects", "expected a list of objects");
    // A throw here leaves the entries built before the failing one in scene; the caller has to
    // deal with them.
    for (const Json& entry : *objects) detail::BuildObjectTree(entry, file, scene, "GameObject");
}

void InstallTemplateSceneLoader() {
    Engine::Get().Scenes().SetLoader([](const std::string& name, Scene& scene) {
        if (!Resources::IsSafePath("scenes/" + name) || !Resources::Find(ScenePath(name)))
            return false;
        BuildSceneFromContent(name, scene);
        return true;
    });
}

std::vector<std::string> CheckTemplateContent() {
    std::vector<std::string> faults;
    for (const std::string& file : Resources::List("templates", ".json")) {
        try {
            Templates::Get(Stem(file, "templates"));
        } catch (const std::exception& e) {
            faults.push_back(e.what());
        }
    }
    for (const std::string& file : Resources::List("scenes", ".json")) {
        // Never loaded, so nothing built here wakes.
        Scene scratch;
        try {
            BuildSceneFromContent(Stem(file, "scenes"), scratch);
        } catch (const std::exception& e) {
            faults.push_back(e.what());
        }
        std::vector<GameObject*> roots = scratch.RootObjects();
        // Entries built before a fault are still in the scratch scene, so this runs after success
        // and failure alike.
        for (GameObject* g : roots) DestroyImmediate(*g);
    }
    return faults;
}

}  // namespace engine
