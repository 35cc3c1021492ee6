#include "combat/Destroyable.h"

#include "combat/BuffsManager.h"
#include "combat/DestroyableObjectCollider.h"
#include "combat/IEffectsPool.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Game {

engine::Vector3 Destroyable::Center() const {
    return GetTransform().Position();
}

void Destroyable::Init() {
    if (!collidersInitialized) {
        for (engine::Collider* c : GetGameObject().GetComponents<engine::Collider>())
            AddCollider(*c);
        // Read once only, because Die moves the tree to layerAfterDestroy; reading the layer again
        // on a reused object could record that one as its own.
        collidersInitialized = true;
        layerAtInit = GetGameObject().Layer();
    }
    SetLayerRecursive(layerAtInit);
    GetGameObject().SetActive(true);
    SetIsActive(true);
    died = false;
    unActiveTime = 0;
    StopUnActiveRoutine();
    if (BuffsManager* buffs = buffsManager.Get()) buffs->Clear();
    // Raised last, so listeners see the finished reset; DestroyableObjectColliderWithLayer relies
    // on the layer walk having already run.
    OnInit.Invoke(this);
}

float Destroyable::Hit(HitInfo& hitInfo) {
    if (IsActive()) {
        OnHit.Invoke(hitInfo);
        Die(hitInfo.Sender.Get());
    }
    // Reached by ignored and by destroying hits alike: there is no health here to measure damage
    // against.
    return 0;
}

void Destroyable::Die(Destroyable* from) {
    // A second Die (from a death listener, or after the killing hit) would pay the kill twice.
    if (died) return;
    died = true;
    // The killer may be gone by the time the death listeners have run.
    engine::Handle<Destroyable> killer(from);
    // Switched off before OnDie, so that a listener that starts a new life through Init is not
    // undone afterwards.
    GetGameObject().SetActive(false);
    SetIsActive(false);
    StopUnActiveRoutine();
    OnDie.Invoke(this, from);
    // A death listener may have started the next life at once (a pooled object reused): that
    // life keeps its listeners, buffs and layer.
    const bool reused = !died;
    if (!reused) OnHit.RemoveAllListeners();
    if (Destroyable* k = killer.Get()) k->OnKill.Invoke(this, k);
    ShowEffect(deathEffect);
    if (reused) return;
    ClearBuffs();
    SetLayerRecursive(layerAfterDestroy);
}

Destroyable* Destroyable::GetDestroyable(engine::Component& collider) {
    engine::GameObject& go = collider.GetGameObject();
    if (Destroyable* d = go.GetComponent<Destroyable>()) return d;
    if (auto* link = go.GetComponent<DestroyableObjectCollider>()) return link->Object();
    return nullptr;
}

void Destroyable::MakeUnActive(float time) {
    // The longer deactivation wins; an equal one restarts the count.
    if (time < unActiveTime) return;
    unActiveTime = time;
    SetIsActive(false);
    if (!(time > 0)) {
        SetIsActive(true);
        return;
    }
    // One routine serves every deactivation of this life: a contact weapon dazes its enemy
    // after each strike, and a routine started per strike would allocate in a steady battle.
    if (!unActiveRoutine.IsRunning()) unActiveRoutine = StartRoutine(UnActiveRoutine());
}

engine::Routine Destroyable::UnActiveRoutine() {
    while (true) {
        while (unActiveTime > 0) {
            co_await engine::Wait::EndOfFrame();
            unActiveTime -= engine::Time::DeltaTime();
        }
        SetIsActive(true);
        while (!(unActiveTime > 0)) co_await engine::Wait::EndOfFrame();
    }
}

void Destroyable::StopUnActiveRoutine() {
    unActiveRoutine.Stop();
}

void Destroyable::AddCollider(engine::Component& collider) {
    if (!HasCollider(collider)) colliders.emplace_back(&collider);
}

bool Destroyable::HasCollider(const engine::Component& collider) const {
    for (const auto& c : colliders)
        if (c.Get() == &collider) return true;
    return false;
}

// Reuses a manager already on the object before adding one, and keeps a handle so that later calls
// skip the search.
BuffsManager& Destroyable::Buffs() {
    if (!buffsManager) {
        BuffsManager* found = GetGameObject().GetComponent<BuffsManager>();
        BuffsManager& manager = found ? *found : GetGameObject().AddComponent<BuffsManager>();
        manager.Init(this);
        buffsManager = &manager;
    }
    return *buffsManager;
}

BuffsManager* Destroyable::BuffsIfAny() const {
    return buffsManager.Get();
}

void Destroyable::OnDestroy() {
    StopUnActiveRoutine();
}

void Destroyable::SetLayerRecursive(int layer) {
    struct Walk {
        // Overwrites the layer of every descendant, including children that had one of their own.
        static void Set(engine::Transform& t, int layer) {
            t.GetGameObject().SetLayer(layer);
            for (engine::Transform* child : t.Children()) Set(*child, layer);
        }
    };
    Walk::Set(GetTransform(), layer);
}

void Destroyable::ClearBuffs() {
    if (BuffsManager* buffs = buffsManager.Get()) buffs->Clear();
}

void Destroyable::ShowEffect(const engine::TemplateRef& effect) {
    if (effect) IEffectsPool::Current().Show(effect, GetTransform().Position());
}

}  // namespace Game
