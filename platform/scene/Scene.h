#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/GameObject.h"

namespace engine {

class Scene {
public:
    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    bool IsPersistent() const { return persistent_; }
    const std::vector<GameObject*>& RootObjects() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject&);
    void AddRoot(GameObject* g) { roots_.push_back(g); }
    void RemoveRoot(GameObject* g);
    void Adopt(std::unique_ptr<GameObject> g);
    std::unique_ptr<GameObject> Release(GameObject* g);

    std::string name_;
    bool loaded_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

// Progress of a scene load; the load runs over several frames.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool isDone = false;
    bool failed = false;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // Where new objects go: the scene being built during a load, else the active scene.
    Scene& CreationScene() { return building_ ? *building_ : *active_; }
    std::vector<Scene*> LoadedScenes();

    // A scene made in code. Templates register a loader for scenes authored in content.
    void RegisterScene(const std::string& name, std::function<void(Scene&)> builder);
    using Loader = std::function<bool(const std::string& name, Scene& scene)>;
    void SetLoader(Loader loader) { loader_ = std::move(loader); }
    bool HasScene(const std::string& name) const;

    // Replaces the active scene; objects kept with DontDestroyOnLoad survive. The new scene's
    // objects get Awake and OnEnable when it becomes active, then activeSceneChanged is raised.
    std::shared_ptr<const SceneLoad> LoadSceneAsync(const std::string& name);
    bool IsLoading() const { return load_ != nullptr; }

    // (previous scene name, new scene name)
    Event<const std::string&, const std::string&> activeSceneChanged;

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes())
            for (GameObject* root : s->RootObjects()) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), found.begin(), found.end());
            }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        for (Scene* s : LoadedScenes())
            for (GameObject* root : s->RootObjects())
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    GameObject* Find(const std::string& name);

    // Frame loop interface: advances a load by one step.
    void StepLoad();
    void DestroyAll();

private:
    void DestroySceneObjects(Scene& scene);
    struct PendingLoad {
        std::shared_ptr<SceneLoad> state;
        std::unique_ptr<Scene> scene;
        int step = 0;
    };
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> activeOwned_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::unique_ptr<PendingLoad> load_;
    std::map<std::string, std::function<void(Scene&)>> builders_;
    Loader loader_;
};

}  // namespace engine
