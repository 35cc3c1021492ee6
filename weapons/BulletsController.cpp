/*
 * Hands out bullets from per-template lists and takes them back once they are inactive. Get and
 * Preload both create copies through MakeCopy, which enters each one in its template's list and,
 * with a pointer to that template's free list, in `all`. Update ticks `all` and passes faded
 * copies to Release, from where Get can take them again. A copy's index is its place in its
 * template's list, so lists, flags and slots must change together; after a scene change, Reindex
 * recounts them. Listeners added in Awake are removed in OnDestroy.
 */
#include "weapons/BulletsController.h"

#include <algorithm>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "run_map/MapInfo.h"

namespace Game::Bullets {

void BulletsController::Awake() {
    SingletonBehaviour::Awake();
    // A pool already marked for destruction subscribes to nothing; `listening` stays false, so
    // OnDestroy has nothing to undo.
    if (GetGameObject().IsDestroyRequested()) return;
    engine::Engine::Get().Scenes().activeSceneChanged.AddListener(
        engine::Event<const std::string&, const std::string&>::Listener::Bind(
            this, &BulletsController::OnSceneChanged));
    // A shot of the room left behind never lands in the next one. The pool outlives every
    // map, so it follows whichever map the battle has.
    MapInfo::OnInstanceChanged.AddListener(
        engine::Event<MapInfo*>::Listener::Bind(this, &BulletsController::ListenToMap));
    // The event reports only later changes, so a map that already exists is picked up here.
    ListenToMap(MapInfo::IsInstanced() ? MapInfo::Instance() : nullptr);
    listening = true;
}

void BulletsController::ListenToMap(MapInfo* map) {
    // Without this return, a repeated call for the same map would add the room handler twice.
    if (roomMap.Get() == map) return;
    const auto handler = engine::Event<Room*, EnemiesPreset*>::Listener::Bind(
        this, &BulletsController::OnRoomChange);
    if (MapInfo* old = roomMap.Get()) old->OnRoomChange.RemoveListener(handler);
    roomMap = map;
    if (map) map->OnRoomChange.AddListener(handler);
}

void BulletsController::OnRoomChange(Room*, EnemiesPreset*) {
    HideFlying();
}

void BulletsController::OnDestroy() {
    if (listening) {
        // The engine may already be gone at shutdown, hence TryGet instead of Get.
        if (engine::Engine* e = engine::Engine::TryGet())
            e->Scenes().activeSceneChanged.RemoveListenersOf(this);
        MapInfo::OnInstanceChanged.RemoveListener(
            engine::Event<MapInfo*>::Listener::Bind(this, &BulletsController::ListenToMap));
        ListenToMap(nullptr);
    }
    listening = false;
    SingletonBehaviour::OnDestroy();
}

void BulletsController::Update() {
    const float dt = engine::Time::DeltaTime();
    const float realDt = engine::Time::UnscaledDeltaTime();
    // By index: a hit may take a new bullet from the pool (a splitting grenade) mid-pass; that
    // one starts with the next frame. A copy that has faded (here or by a hide from elsewhere)
    // goes back on its free list at once, so a take later in the pass may have it.
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i) {
        BulletBase* b = all[i].bullet.Get();
        if (!b) continue;
        b->Tick(dt, realDt);
        const Slot& slot = all[i];  // the tick may have grown `all`
        // The slot's handle is tested again before `b` is touched, because the tick may have
        // destroyed the bullet. `free` stays valid as templates are added, since std::map never
        // moves its nodes.
        if (slot.bullet && !b->IsActive()) Release(*slot.free, slot.index);
    }
}

void BulletsController::Release(FreeList& free, uint32_t index) {
    // Update calls this every frame for each idle copy, so the flag is what stops the heap from
    // filling with duplicates. With 7, 2 and 5 queued, the next take yields 2.
    if (free.queued[index]) return;
    free.queued[index] = 1;
    free.heap.push_back(index);
    std::push_heap(free.heap.begin(), free.heap.end(), std::greater<>());
}

// Dead handles must already be gone from `bullets`, or the recounted places would not match the
// lists. If `all` holds A0, B0, A1, A2 and A1 died, A2 gets index 1, its new place in A's list.
void BulletsController::Reindex() {
    // Each template list holds its copies in the order they stand in `all`, so the places are
    // recounted along `all`, whose order (the step order) is kept.
    std::erase_if(all, [](const Slot& s) { return !s.bullet; });
    for (auto& [bulletTemplate, free] : freeLists) {
        free.heap.clear();
        free.queued.assign(bullets[bulletTemplate].size(), 0);
        free.next = 0;
    }
    for (Slot& slot : all) {
        slot.index = slot.free->next++;
        if (!slot.bullet->IsActive()) Release(*slot.free, slot.index);
    }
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
    bullet->pooled = true;
    FreeList& free = freeLists[bulletTemplate];
    // Starts as not queued: Get gives the new copy straight to its caller, while Preload releases
    // it explicitly.
    free.queued.push_back(0);
    // Room for every copy up front, so freeing one never allocates mid-battle.
    if (free.heap.capacity() < free.queued.capacity()) free.heap.reserve(free.queued.capacity());
    // The list's size is read before the copy is appended, so it equals the new copy's index.
    all.push_back({engine::Handle<BulletBase>(bullet), &free, static_cast<uint32_t>(list.size())});
    list.emplace_back(bullet);
    return bullet;
}

BulletBase* BulletsController::Get(const engine::TemplateRef& bulletTemplate) {
    if (!bulletTemplate) return nullptr;
    auto& list = bullets[bulletTemplate];
    FreeList& free = freeLists[bulletTemplate];
    // An entry may be stale: a copy launched again by whoever held it is skipped, and queued
    // once more when it fades.
    while (!free.heap.empty()) {
        std::pop_heap(free.heap.begin(), free.heap.end(), std::greater<>());
        const uint32_t index = free.heap.back();
        free.heap.pop_back();
        // Cleared for stale entries too; otherwise Release would ignore that copy when it fades
        // and it could never be reused.
        free.queued[index] = 0;
        if (index >= list.size()) continue;
        // The copy is still inactive when returned. If it is not launched before the next Update,
        // it is queued again and may be given to a second caller.
        if (BulletBase* b = list[index].Get(); b && !b->IsActive()) return b;
    }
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
        // A negative count is clamped before it becomes part of an unsigned size.
        all.reserve(all.size() + static_cast<size_t>(std::max(0, wanted)));
        // Counts flying copies as well as free ones: with 120 in the list and 300 wanted, 180 are
        // made.
        while (static_cast<int>(list.size()) < wanted) {
            BulletBase* b = MakeCopy(bulletTemplate, list);
            // A template that fails once would never lengthen the list, so going on would loop
            // forever.
            if (!b) break;
            b->InstantHide();
            FreeList& free = freeLists[bulletTemplate];
            // MakeCopy has just added one flag, so the last flag's position is the new copy's
            // index.
            Release(free, static_cast<uint32_t>(free.queued.size() - 1));
        }
    }
}

std::vector<std::string> BulletsController::Preload(const std::string& poolPath) {
    std::vector<std::string> faults = CheckPool(poolPath);
    for (const auto& f : faults) engine::Log::Error("bullet pool " + f);
    // One fault anywhere in the file means no copies at all, whereas the overload taking parsed
    // JSON still preloads the good entries.
    if (faults.empty()) Preload(engine::Resources::LoadJson(poolPath), poolPath + ".json");
    return faults;
}

std::vector<std::string> BulletsController::Preload(const engine::Json& pool,
                                                    const std::string& file) {
    std::vector<std::string> faults;
    std::map<engine::TemplateRef, int> wanted = ReadPool(pool, file, faults);
    for (const auto& f : faults) engine::Log::Error("bullet pool " + f);
    Preload(wanted);
    return faults;
}

std::vector<std::string> BulletsController::CheckPool(const std::string& poolPath) {
    try {
        return CheckPool(engine::Resources::LoadJson(poolPath), poolPath + ".json");
    } catch (const std::exception& e) {
        // A file that cannot be loaded becomes a single fault, so callers get a list rather than
        // an exception.
        return {e.what()};
    }
}

std::vector<std::string> BulletsController::CheckPool(const engine::Json& pool,
                                                      const std::string& file) {
    std::vector<std::string> faults;
    ReadPool(pool, file, faults);
    return faults;
}

std::map<engine::TemplateRef, int> BulletsController::ReadPool(const engine::Json& pool,
                                                               const std::string& file,
                                                               std::vector<std::string>& faults) {
    std::map<engine::TemplateRef, int> wanted;
    auto fault = [&](const std::string& text) { faults.push_back(file + ": " + text); };
    const engine::Json* counts = pool.is_object() && pool.contains("counts") ? &pool["counts"] : nullptr;
    if (!counts || !counts->is_object()) {
        fault("field \"counts\" must be an object of template names and counts");
        return wanted;
    }
    for (const auto& [key, value] : pool.items())
        if (key != "counts" && key != "note") fault("field \"" + key + "\": unknown field");
    for (const auto& [name, value] : counts->items()) {
        // The range is tested as long long because narrowing first could hide an overflow:
        // 4294967297 cut to a 32-bit int would pass as 1.
        if (!value.is_number_integer() || value.get<long long>() < 0 ||
            value.get<long long>() > MaxPreload) {
            fault("entry \"" + name + "\": the count must be a whole number from 0 to " +
                  std::to_string(MaxPreload));
            continue;
        }
        engine::TemplateRef t;
        try {
            t = engine::Templates::TryGet(name);
        } catch (const std::exception& e) {
            fault("entry \"" + name + "\": " + e.what());
            continue;
        }
        if (!t || !t.HasPrototype() || !t.Prototype().GetComponent<BulletBase>()) {
            fault("entry \"" + name + "\": no bullet template of that name");
            continue;
        }
        // Zero is a valid count and simply creates no copies.
        wanted[t] = value.get<int>();
    }
    return wanted;
}

void BulletsController::OnSceneChanged(const std::string&, const std::string&) {
    auto dead = [](const engine::Handle<BulletBase>& h) { return !h; };
    for (auto& [bulletTemplate, list] : bullets) std::erase_if(list, dead);
    // Must follow the pruning above, since it sizes the flags from the template lists.
    Reindex();
    HideFlying();
}

// Nothing is queued here; Update releases each copy once it is inactive.
void BulletsController::HideFlying() {
    for (const auto& slot : all)
        if (BulletBase* b = slot.bullet.Get(); b && b->IsActive()) b->Hide();
}

}  // namespace Game::Bullets
