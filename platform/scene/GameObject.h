#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace engine {

class Scene;

// A named object in a scene: a transform, components, an active flag and a layer (0 to 31).
class GameObject final : public Object {
public:
    // A new object in the scene being built (during a scene load) or the active scene.
    // An object created inactive or under an inactive parent gets Awake when it first activates.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr,
                              bool active = true);
    static GameObject& CreateIn(Scene& scene, std::string name, bool active = true);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return *scene_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        detail::StampMoments(ref);
        Attach(std::move(c));
        return ref;
    }
    // For the template loader: attaches without running Awake when the object is under
    // construction.
    Component& AddComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children_)
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g;
             g = g->transform_->parent_ ? &g->transform_->parent_->GetGameObject() : nullptr) {
            if (!includeInactive && !g->activeInHierarchy_) continue;
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);
    friend void Destroy(GameObject&, float);
    friend void DestroyImmediate(GameObject&);
    friend void DontDestroyOnLoad(GameObject&);
    GameObject(std::string name, Scene& scene, bool active);
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        for (Transform* child : transform_->children_)
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }
    // Recomputes activeInHierarchy for this subtree and runs the moments that follow.
    void RefreshActivation();
    bool ParentLive() const;
    static void LiveOn(Component& c);
    static void LiveOff(Component& c);
    static void DestroyTree(GameObject& root);
    static void DestroyComponentNow(Component& c);
    void MoveToScene(Scene& target);

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    Scene* scene_ = nullptr;
    size_t sceneIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Deferred destroy: the object or component goes at the end of the frame; twice is harmless.
void Destroy(GameObject& object);
void Destroy(Component& component);
void Destroy(GameObject& object, float delaySeconds);
// Immediate destroy, for teardown and tools; never call it from a moment of the same object.
void DestroyImmediate(GameObject& object);
// Moves a root object (and its tree) into the set that survives scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
