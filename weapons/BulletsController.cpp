/*
 * Lends out bullets and steps them. Get looks for a free copy and falls back on MakeCopy, which
 * enters each new bullet in two lists: one per template for lending and one of all copies for the
 * frame step. Nothing is handed back: a bullet is free again as soon as it is no longer active.
 * The Preload overloads lead from a file to checked counts to hidden copies, and a scene change
 * clears out dead handles and hides what is still in use.
 */
#include "weapons/BulletsController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"

namespace Game::Bullets {

void BulletsController::Awake() {
    SingletonBehaviour::Awake();
    // The base Awake may have marked this object for destruction; it must not start listening
    // then.
    if (GetGameObject().IsDestroyRequested()) return;
    engine::Engine::Get().Scenes().activeSceneChanged.AddListener(
        engine::Event<const std::string&, const std::string&>::Listener::Bind(
            this, &BulletsController::OnSceneChanged));
    listening = true;
}

void BulletsController::OnDestroy() {
    // The engine may already be gone at shutdown, so it is asked for with TryGet and may be null.
    if (listening)
        if (engine::Engine* e = engine::Engine::TryGet())
            e->Scenes().activeSceneChanged.RemoveListenersOf(this);
    listening = false;
    SingletonBehaviour::OnDestroy();
}

void BulletsController::Update() {
    const float dt = engine::Time::DeltaTime();
    const float realDt = engine::Time::UnscaledDeltaTime();
    // By index: a hit may take a new bullet from the pool (a splitting grenade) mid-pass; that
    // one starts with the next frame.
    const size_t count = all.size();
    // A copy added during the pass can move the vector's storage, which an index survives and an
    // iterator would not.
    for (size_t i = 0; i < count; ++i)
        if (BulletBase* b = all[i].Get()) b->Tick(dt, realDt);
}

BulletBase* BulletsController::MakeCopy(const engine::TemplateRef& bulletTemplate,
                                        std::vector<engine::Handle<BulletBase>>& list) {
    engine::GameObject& copy = engine::Instantiate(bulletTemplate);
    BulletBase* bullet = copy.GetComponent<BulletBase>();
    if (!bullet) {
        engine::Log::Error("bullet template \"" + bulletTemplate.Name() +
                           "\" has no bullet on its root");
        engine::Destroy(copy);
        return nullptr;
    }
    copy.GetTransform().SetParent(nullptr);
    engine::DontDestroyOnLoad(copy);
    // Without this mark the bullet would also step itself and move twice per frame.
    bullet->pooled = true;
    list.emplace_back(bullet);
    all.emplace_back(bullet);
    return bullet;
}

// The copy is not marked as taken here; Launch does that. Two calls without a launch between them
// can return the same bullet.
BulletBase* BulletsController::Get(const engine::TemplateRef& bulletTemplate) {
    if (!bulletTemplate) return nullptr;
    // The first request for a template creates its empty list. Adding other templates later does
    // not move it, as std::map keeps its values in place.
    auto& list = bullets[bulletTemplate];
    for (const auto& handle : list)
        if (BulletBase* b = handle.Get(); b && !b->IsActive()) return b;
    return MakeCopy(bulletTemplate, list);
}

void BulletsController::Preload(const std::map<engine::TemplateRef, int>& counts) {
    for (const auto& [bulletTemplate, count] : counts) {
        if (!bulletTemplate) continue;
        int wanted = count;
        if (wanted > MaxPreload) {
            engine::Log::Warning("bullet pool for \"" + bulletTemplate.Name() + "\" asked for " +
                                 std::to_string(count) + " copies; keeping " +
                                 std::to_string(MaxPreload));
            wanted = MaxPreload;
        }
        auto& list = bullets[bulletTemplate];
        // A negative count is raised to 0 first, since the cast would turn it into a huge size.
        all.reserve(all.size() + static_cast<size_t>(std::max(0, wanted)));
        // Copies already in the list count, flying ones too: asking for 300 when 120 exist makes
        // 180 more.
        while (static_cast<int>(list.size()) < wanted) {
            BulletBase* b = MakeCopy(bulletTemplate, list);
            // A template without a bullet adds nothing to the list, so going on would loop for
            // ever.
            if (!b) break;
            b->InstantHide();
        }
    }
}

// Anything thrown while loading or filling the pool ends up as one logged and returned fault.
// Copies made before that stay in the pool.
std::vector<std::string> BulletsController::Preload(const std::string& poolPath) {
    const std::string file = poolPath + ".json";
    try {
        return Preload(engine::Resources::LoadJson(poolPath), file);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("bullet pool: ") + e.what());
        return {e.what()};
    }
}

std::vector<std::string> BulletsController::Preload(const engine::Json& pool,
                                                    const std::string& file) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& text) {
        faults.push_back(file + ": " + text);
        engine::Log::Error("bullet pool " + faults.back());
    };
    const engine::Json* counts = pool.is_object() && pool.contains("counts") ? &pool["counts"] : nullptr;
    if (!counts || !counts->is_object()) {
        fault("field \"counts\" must be an object of template names and counts");
        return faults;
    }
    std::map<engine::TemplateRef, int> wanted;
    for (const auto& [name, value] : counts->items()) {
        // The type is tested first because reading a number out of text would throw. The wide type
        // lets a count such as 3000000000 be seen as too large instead of wrapping in an int.
        if (!value.is_number_integer() || value.get<long long>() < 0 ||
            value.get<long long>() > MaxPreload) {
            fault("entry \"" + name + "\": the count must be a whole number from 0 to " +
                  std::to_string(MaxPreload));
            continue;
        }
        engine::TemplateRef t = engine::Templates::TryGet(name);
        if (!t || !t.HasPrototype() || !t.Prototype().GetComponent<BulletBase>()) {
            fault("entry \"" + name + "\": no bullet template of that name");
            continue;
        }
        wanted[t] = value.get<int>();
    }
    // Good entries are still filled when others were faulty.
    Preload(wanted);
    return faults;
}

// Dead handles leave both lists first. Then each copy in use is hidden, whether flying or only
// fading.
void BulletsController::OnSceneChanged(const std::string&, const std::string&) {
    auto dead = [](const engine::Handle<BulletBase>& h) { return !h; };
    for (auto& [bulletTemplate, list] : bullets) std::erase_if(list, dead);
    std::erase_if(all, dead);
    for (const auto& handle : all)
        if (BulletBase* b = handle.Get(); b && b->IsActive()) b->Hide();
}

}  // namespace Game::Bullets
