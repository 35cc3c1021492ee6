#pragma once
// One loaded template: the file's object tree built once into a prototype that belongs to a scene
// of its own. That scene is never loaded, so the prototype never activates and gets no moments;
// Instantiate copies it. Held through TemplateRef; built by Templates.

#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/templates/TemplateError.h"

namespace engine {

class Template {
public:
    enum class State { Building, Ready, Broken };

    Template(std::string name, std::string file);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& File() const { return file_; }
    State GetState() const { return state_; }
    // The prototype's root; null before the tree exists or after Release.
    GameObject* Root() const { return root_.Get(); }
    // Why a broken template failed.
    const std::optional<TemplateError>& Error() const { return error_; }

    // Drops the prototype (the cache is cleared); references that outlive it read as broken.
    void Release();

private:
    friend class Templates;

    std::string name_;
    std::string file_;
    State state_ = State::Building;
    std::unique_ptr<Scene> scene_;
    // A handle, so a prototype destroyed by mistake reads as gone rather than dangling.
    Handle<GameObject> root_;
    std::optional<TemplateError> error_;
};

}  // namespace engine
