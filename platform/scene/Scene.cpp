/*
 * Keeps game objects in scenes and replaces the active scene in small steps. A Scene owns its
 * objects through objects_, while roots_ holds plain pointers into the same set. LoadSceneAsync
 * just records a pending load; repeated StepLoad calls build it in a separate Scene, destroy the
 * objects of the active one, then swap the new scene in. The persistent scene takes no part in the
 * swap, so what was moved there survives.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace engine {

// [SECTION] Scene

void Scene::RemoveRoot(GameObject* g) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), g), roots_.end());
}

void Scene::Adopt(std::unique_ptr<GameObject> g) {
    g->scene_ = this;
    g->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(g));
}

// Fills the gap with the last object instead of shifting. With four objects, releasing index 1
// moves the object at 3 into slot 1 and sets its sceneIndex_ to 1, so the order of objects_ is not
// kept. Returns null when this scene does not hold g.
std::unique_ptr<GameObject> Scene::Release(GameObject* g) {
    size_t i = g->sceneIndex_;
    if (i >= objects_.size() || objects_[i].get() != g) return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    // For the last slot the move must be skipped: the pointer there is already empty, and writing
    // its index would dereference null.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    return out;
}

// [SECTION] SceneManager

SceneManager::SceneManager() {
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->loaded_ = true;
    persistent_->persistent_ = true;
    activeOwned_ = std::make_unique<Scene>();
    activeOwned_->name_ = "Untitled";
    activeOwned_->loaded_ = true;
    active_ = activeOwned_.get();
}

SceneManager::~SceneManager() = default;

std::vector<Scene*> SceneManager::LoadedScenes() {
    return {active_, persistent_.get()};
}

void SceneManager::RegisterScene(const std::string& name, std::function<void(Scene&)> builder) {
    builders_[name] = std::move(builder);
}

// Once a loader is set this is true for any name; whether the scene exists shows when the loader
// runs.
bool SceneManager::HasScene(const std::string& name) const {
    return builders_.count(name) > 0 || loader_;
}

// One load at a time: a second request gets a state that is already done and failed, and the first
// load goes on.
std::shared_ptr<const SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto state = std::make_shared<SceneLoad>();
    state->name = name;
    if (load_) {
        Log::Error("scene \"" + name + "\" not loaded: \"" + load_->state->name +
                   "\" is still loading");
        state->failed = state->isDone = true;
        return state;
    }
    load_ = std::make_unique<PendingLoad>();
    load_->state = state;
    load_->scene = std::make_unique<Scene>();
    load_->scene->name_ = name;
    return state;
}

// A root that matches in either scene wins over a nested object, as the roots are searched first.
GameObject* SceneManager::Find(const std::string& name) {
    for (Scene* s : LoadedScenes())
        for (GameObject* g : s->RootObjects())
            if (g->Name() == name && g->ActiveInHierarchy()) return g;
    for (Scene* s : LoadedScenes())
        for (auto& g : s->Objects())
            if (g->Name() == name && g->ActiveInHierarchy()) return g.get();
    return nullptr;
}

void SceneManager::DestroySceneObjects(Scene& scene) {
    // Handles, because destroying one root may destroy others and changes roots_ during the walk.
    std::vector<Handle<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
    for (auto& h : roots)
        if (GameObject* g = h.Get()) DestroyImmediate(*g);
}

void SceneManager::StepLoad() {
    if (!load_) return;
    PendingLoad& l = *load_;
    // Resets load_, which frees l, so callers must return straight after it.
    auto fail = [&](const std::string& why) {
        Log::Error("scene \"" + l.state->name + "\" failed to load: " + why);
        if (l.scene) DestroySceneObjects(*l.scene);
        l.state->failed = l.state->isDone = true;
        load_.reset();
    };
    switch (l.step) {
        case 0:
            l.state->progress = 0.1f;
            l.step = 1;
            return;
        case 1: {
            // Sends objects created by the builder to the new scene through CreationScene().
            building_ = l.scene.get();
            bool ok = false;
            try {
                if (auto it = builders_.find(l.state->name); it != builders_.end()) {
                    it->second(*l.scene);
                    ok = true;
                } else if (loader_) {
                    ok = loader_(l.state->name, *l.scene);
                }
            } catch (const std::exception& e) {
                building_ = nullptr;
                return fail(e.what());
            }
            building_ = nullptr;
            if (!ok) return fail("no such scene");
            l.state->progress = 0.9f;
            l.step = 2;
            return;
        }
        default: {
            // A copy, since the old Scene is freed below and the event still needs its name.
            std::string previous = active_->name_;
            if (Engine* e = Engine::TryGet()) e->NotifySceneUnloading(*active_);
            DestroySceneObjects(*active_);
            activeOwned_ = std::move(l.scene);
            active_ = activeOwned_.get();
            active_->loaded_ = true;
            std::vector<Handle<GameObject>> roots(active_->roots_.begin(), active_->roots_.end());
            for (auto& h : roots)
                if (GameObject* g = h.Get()) g->RefreshActivation();
            auto state = l.state;
            // Cleared before the event, so a listener may start the next load; state keeps the
            // result alive.
            load_.reset();
            state->progress = 1.0f;
            state->isDone = true;
            activeSceneChanged.Invoke(previous, active_->name_);
            return;
        }
    }
}

void SceneManager::DestroyAll() {
    if (load_ && load_->scene) DestroySceneObjects(*load_->scene);
    load_.reset();
    DestroySceneObjects(*active_);
    DestroySceneObjects(*persistent_);
}

}  // namespace engine
