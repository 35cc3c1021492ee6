/*
 * Builds, switches, moves and tears down trees of game objects, and computes world poses by
 * walking parent links. A scene owns each object, an object owns its components, and the links
 * between transforms are plain pointers, so every change of parent or scene must keep the child
 * lists and the scene's root list in step. Activation runs through RefreshActivation, which calls
 * LiveOn or LiveOff per component, and must come after the links are set because it reads them.
 * Destroy only flags and queues; DestroyTree and DestroyComponentNow do the teardown.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SafeCall.h"
#include "platform/scene/Scene.h"

namespace engine {

using detail::SafeCall;

// [SECTION] Component

Transform& Component::GetTransform() const {
    return *gameObject_->transform_;
}

const std::string& Component::Name() const {
    return gameObject_->Name();
}

// A change made while the object is inactive or before Awake is only stored; LiveOn reads the flag
// later. A Transform ignores the call.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || dynamic_cast<Transform*>(this)) return;
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->activeInHierarchy_ || !awoken_) return;
    if (enabled)
        GameObject::LiveOn(*this);
    else
        GameObject::LiveOff(*this);
}

// [SECTION] GameObject

GameObject::GameObject(std::string name, Scene& scene, bool active)
    : name_(std::move(name)), activeSelf_(active), scene_(&scene) {
    // The transform bypasses Attach and is marked awoken here, so LiveOn never calls Awake on it.
    // It is the first entry in components_.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->awoken_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// All components read as dead before the first is freed, so a component's destructor cannot reach
// a sibling through a Handle.
GameObject::~GameObject() {
    for (auto& c : components_) c->MarkDead();
}

GameObject& GameObject::Create(std::string name, Transform* parent, bool active) {
    Scene& scene =
        parent ? parent->GetGameObject().GetScene() : Engine::Get().Scenes().CreationScene();
    // The constructor is private, which rules out make_unique.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene, active));
    GameObject& g = *owned;
    scene.Adopt(std::move(owned));
    if (parent) {
        g.transform_->parent_ = parent;
        parent->children_.push_back(g.transform_);
    } else {
        scene.AddRoot(&g);
    }
    // Runs last because ParentLive reads the parent link. Under a live parent, Awake and OnEnable
    // of the transform's siblings come later, from Attach.
    g.RefreshActivation();
    return g;
}

GameObject& GameObject::CreateIn(Scene& scene, std::string name, bool active) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene, active));
    GameObject& g = *owned;
    scene.Adopt(std::move(owned));
    scene.AddRoot(&g);
    g.RefreshActivation();
    return g;
}

// A layer out of range is logged and the old one stays.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " of \"" + name_ + "\" is outside 0..31");
        return;
    }
    layer_ = layer;
}

// Sets only the object's own flag. Under an inactive parent nothing else changes until that parent
// goes live.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

// A root has no parent to ask, so its scene's loaded flag stands in: roots of a scene that is not
// loaded stay inactive.
bool GameObject::ParentLive() const {
    if (transform_->parent_) return transform_->parent_->GetGameObject().activeInHierarchy_;
    return scene_->loaded_;
}

// Brings a component live at most once until LiveOff. Awake runs even on a disabled component, and
// the flag is set first so that a nested call cannot run it twice.
void GameObject::LiveOn(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        SafeCall(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have destroyed, disabled or already enabled the component, or switched its object
    // off, so everything is checked again.
    if (!c.IsAlive() || c.destroyRequested_ || !c.enabled_ || c.live_) return;
    if (!c.gameObject_->activeInHierarchy_) return;
    c.live_ = true;
    if (c.asBehaviour_) Engine::Get().Register(*c.asBehaviour_);
    SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
}

// Clearing live_ first makes a nested call return at once. A behaviour is unregistered and its
// routines are stopped before OnDisable runs.
void GameObject::LiveOff(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    if (c.asBehaviour_) {
        Engine::Get().Unregister(*c.asBehaviour_);
        c.asBehaviour_->StopAllRoutines();
    }
    SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
}

void GameObject::RefreshActivation() {
    bool should = activeSelf_ && ParentLive();
    // An unchanged result ends the walk here, since the children depend only on this value and
    // their own flags.
    if (should == activeInHierarchy_) return;
    activeInHierarchy_ = should;
    // Moments may add, remove or deactivate things: walk a snapshot and re-check as we go. The
    // snapshots share one scratch list so that switching objects on and off allocates nothing
    // once it has grown; a nested call works on its own tail and trims it before returning.
    static std::vector<Handle<Component>> components;
    static std::vector<Handle<Transform>> children;
    const size_t componentsFrom = components.size();
    for (auto& c : components_) components.emplace_back(c.get());
    const size_t componentsTo = components.size();
    // Indexes, not iterators: a nested call may grow the shared list and move its buffer. Entries
    // added after componentsTo belong to that nested call.
    for (size_t i = componentsFrom; i < componentsTo; ++i) {
        Component* c = components[i].Get();
        if (!c) continue;
        if (should) {
            // A moment earlier in this walk may have switched the object off again; the rest are
            // then left alone.
            if (activeInHierarchy_) LiveOn(*c);
        } else {
            LiveOff(*c);
        }
    }
    components.erase(components.begin() + static_cast<std::ptrdiff_t>(componentsFrom),
                     components.end());
    const size_t childrenFrom = children.size();
    children.insert(children.end(), transform_->children_.begin(), transform_->children_.end());
    const size_t childrenTo = children.size();
    for (size_t i = childrenFrom; i < childrenTo; ++i)
        if (Transform* t = children[i].Get()) t->GetGameObject().RefreshActivation();
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(childrenFrom), children.end());
}

// Caches the behaviour cast for LiveOn and LiveOff. On an active object, Awake and OnEnable run
// before this returns.
void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    c->asBehaviour_ = dynamic_cast<Behaviour*>(c.get());
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) LiveOn(ref);
}

// Hands ownership of the whole subtree to the target scene. Root lists are not touched: callers
// remove the root from the old scene before the call, while scene_ still names it.
void GameObject::MoveToScene(Scene& target) {
    if (scene_ == &target) return;
    std::unique_ptr<GameObject> self = scene_->Release(this);
    scene_ = &target;
    target.Adopt(std::move(self));
    // Children follow one by one, because each object is owned by the scene directly and not by
    // its parent.
    for (Transform* child : transform_->children_) child->GetGameObject().MoveToScene(target);
}

// Tears down in passes over one list, parents before children. A root with children A and B, where
// A holds C, gives root, A, C, B.
void GameObject::DestroyTree(GameObject& root) {
    if (!root.IsAlive()) return;
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        // Pushed in reverse so that the first child is popped first.
        for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend();
             ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    for (GameObject* g : tree) g->destroyRequested_ = true;
    // Disable moments first, then destroy moments, while every object of the tree still exists.
    for (GameObject* g : tree) {
        // Cleared before LiveOff so that SetEnabled(true) inside OnDisable cannot bring a
        // component back to life.
        g->activeInHierarchy_ = false;
        for (auto& c : g->components_) LiveOff(*c);
    }
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (c->awoken_) SafeCall(*c, "OnDestroy", [&] { c->OnDestroy(); });

    // Only the top of the tree has a link from outside; it is cut before anything is freed.
    Transform* t = root.transform_;
    if (t->parent_) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
    } else {
        root.scene_->RemoveRoot(&root);
    }
    // Backwards, so descendants are freed before their ancestors: B, C, A, root in the example
    // above.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        g->transform_->children_.clear();
        // Handles read as none before any destructor of this object runs.
        g->MarkDead();
        for (auto& c : g->components_) c->MarkDead();
        std::unique_ptr<GameObject> owned = g->scene_->Release(g);
        owned.reset();
    }
}

// Ends one component without touching the rest of its object. OnDestroy runs only if Awake did.
void GameObject::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    GameObject& g = *c.gameObject_;
    LiveOff(c);
    if (c.awoken_) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.MarkDead();
    // Searched for after the moments, which may have changed the list. The erase frees c, so
    // nothing may use it afterwards.
    auto it = std::find_if(g.components_.begin(), g.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != g.components_.end()) g.components_.erase(it);
}

void Destroy(GameObject& object) {
    if (!object.IsAlive() || object.destroyRequested_) return;
    object.destroyRequested_ = true;
    Engine::Get().QueueDestroy(object);
}

// A delayed request leaves destroyRequested_ unset, so a plain Destroy can still overtake it. A
// delay of zero or less is a plain Destroy.
void Destroy(GameObject& object, float delaySeconds) {
    if (!object.IsAlive()) return;
    if (delaySeconds <= 0) return Destroy(object);
    Engine::Get().QueueDestroy(object, delaySeconds);
}

// The flag hides the component from GetComponent straight away, although it still exists until the
// queue is handled.
void Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("a Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    if (!component.IsAlive() || component.destroyRequested_) return;
    component.destroyRequested_ = true;
    Engine::Get().QueueDestroy(component);
}

void DestroyImmediate(GameObject& object) {
    if (!object.IsAlive()) return;
    GameObject::DestroyTree(object);
}

void DontDestroyOnLoad(GameObject& object) {
    Transform* root = &object.GetTransform().Root();
    if (root != &object.GetTransform())
        Log::Warning("DontDestroyOnLoad of \"" + object.Name() + "\" keeps its root \"" +
                     root->Name() + "\"");
    GameObject& g = root->GetGameObject();
    Scene& persistent = Engine::Get().Scenes().PersistentScene();
    if (&g.GetScene() == &persistent) return;
    // Must precede MoveToScene, after which GetScene would return the persistent scene.
    g.GetScene().RemoveRoot(&g);
    g.MoveToScene(persistent);
    persistent.AddRoot(&g);
    // The two scenes may differ in their loaded flag, which decides whether a root is live.
    g.RefreshActivation();
}

// [SECTION] Transform

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

// World rotation is parent times local, so local is the parent's inverse times q. Normalizing
// keeps a scaled input from being stored.
void Transform::SetRotation(Quaternion q) {
    q = q.Normalized();
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q;
}

// Multiplies scales axis by axis and ignores rotations between levels, so skew is not represented.
Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

// Scales, rotates, then moves, and passes the result up to the root. With position x 1, scale 2
// and no rotation, local x 3 becomes 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down: world x 7 gives (7 - 1) / 2 = 3. An axis scaled to
// about zero yields 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 d = worldTarget - Position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays.
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

// A transform counts as its own child, which lets SetParent reject parenting to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot parent \"" + Name() + "\" under its own descendant \"" + parent->Name() +
                   "\"");
        return;
    }
    // World values are read before the links change, since they depend on the old parent.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    GameObject& g = GetGameObject();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        g.scene_->RemoveRoot(&g);
    }
    parent_ = parent;
    if (parent) {
        g.MoveToScene(parent->GetGameObject().GetScene());
        parent->children_.push_back(this);
    } else {
        g.scene_->AddRoot(&g);
    }
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // World scale 6 under a parent scale of 2 becomes local 3. Where the parent's scale is
        // about zero, the world value is kept as the local one.
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
    }
    g.RefreshActivation();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Walks one name per slash, taking the first match at each level: "Arm/Hand" finds Arm, then Hand
// below it. A missing part or an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->Name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Roots are numbered by the scene's root list.
int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    if (!parent_) {
        const auto& roots = GetGameObject().GetScene().RootObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == &GetGameObject()) return static_cast<int>(i);
        return 0;
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so with three siblings the highest index is 2 and a request for 5
    // puts this one last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

}  // namespace engine
