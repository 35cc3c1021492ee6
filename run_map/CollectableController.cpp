/*
 * Moves pick-ups between two stores: active for those on the floor, and pull for the idle ones,
 * keyed by Name. Drop takes an idle instance or creates one, shows it and lists it as active;
 * Return goes the other way, and Collect on a pick-up ends in Return. The active list therefore
 * shrinks while it is being worked through. WireToMap prepares a battle by clearing, preloading
 * and subscribing to the map's events, and a change of the active scene clears the floor too. Both
 * stores hold handles, which can outlive their objects, so the walks test Get() before using one.
 */
#include "run_map/CollectableController.h"

#include <algorithm>

#include "combat/PlayerUnit.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "run_map/GameInfo.h"
#include "run_map/MapInfo.h"

namespace Game {

namespace {
bool Holds(const CollectableController::Pool& list, const CollectableObject* obj) {
    return std::any_of(list.begin(), list.end(), [obj](const auto& h) { return h.Get() == obj; });
}

PlayerUnit* RunHero() {
    return GameInfo::IsInstanced() ? GameInfo::Instance()->PlayerUnit() : nullptr;
}
}  // namespace

void CollectableController::Awake() {
    SingletonBehaviour::Awake();
    // An instance already marked for destruction must not subscribe, and the flag keeps a second
    // Awake from adding the listener twice.
    if (GetGameObject().IsDestroyRequested() || listening) return;
    if (engine::Engine* e = engine::Engine::TryGet()) {
        e->Scenes().activeSceneChanged.AddListener(
            engine::Delegate<void(const std::string&, const std::string&)>::Bind(
                this, &CollectableController::SceneChanged));
        listening = true;
    }
}

void CollectableController::OnDestroy() {
    // The listener is bound to this object, so it has to go before the object does. The engine may
    // already be gone, hence TryGet.
    if (listening)
        if (engine::Engine* e = engine::Engine::TryGet())
            e->Scenes().activeSceneChanged.RemoveListenersOf(this);
    listening = false;
    SingletonBehaviour::OnDestroy();
}

void CollectableController::SceneChanged(const std::string&, const std::string&) {
    Clear();
}

// The result points into items, so it is good only while that vector is left unchanged.
const engine::TemplateOf<CollectableObject>* CollectableController::TemplateFor(
    std::string_view name) const {
    for (const auto& t : items) {
        if (!t || !t.HasPrototype()) continue;
        const auto* obj = t.Prototype().GetComponent<CollectableObject>();
        if (obj && obj->Name == name) return &t;
    }
    return nullptr;
}

CollectableObject* CollectableController::Create(const engine::TemplateOf<CollectableObject>& source) {
    engine::GameObject& go = engine::Instantiate(static_cast<const engine::TemplateRef&>(source));
    CollectableObject* obj = go.GetComponent<CollectableObject>();
    if (!obj) {
        // The instance already exists at this point; without this it would stay in the scene with
        // nothing tracking it.
        engine::Destroy(go);
        return nullptr;
    }
    // A scene load would otherwise destroy the instance and leave a dead handle in its pool.
    engine::DontDestroyOnLoad(go);
    return obj;
}

CollectableObject* CollectableController::Drop(std::string_view name, engine::Vector3 position,
                                               const CollectableObject::ItemPtr& item) {
    CollectableObject* obj = nullptr;
    if (auto it = pull.find(name); it != pull.end()) {
        Pool& idle = it->second;
        // Entries leave the pool whether alive or not, so dead handles are weeded out on the way.
        // With idle holding a dead handle, A and B, the first two are removed, A is used and B
        // stays.
        while (!idle.empty() && !obj) {
            obj = idle.front().Get();
            idle.erase(idle.begin());
        }
    }
    if (!obj) {
        const auto* source = TemplateFor(name);
        if (!source) return nullptr;
        obj = Create(*source);
        if (!obj) return nullptr;
    }
    obj->Show(position, item);
    active.emplace_back(obj);
    return obj;
}

void CollectableController::Return(CollectableObject& obj) {
    // The pool is chosen by the instance's current Name, so a Name changed in play would send it
    // to another pool than the one it came from.
    auto it = pull.find(obj.Name);
    if (it == pull.end()) it = pull.emplace(obj.Name, Pool{}).first;
    if (Holds(it->second, &obj)) return;
    it->second.emplace_back(&obj);
    auto at = std::find_if(active.begin(), active.end(),
                           [&obj](const auto& h) { return h.Get() == &obj; });
    if (at != active.end()) active.erase(at);
    // Drops the flight target and any pending arrival callback, so neither is carried over into
    // the next drop.
    obj.StopFly();
    obj.GetGameObject().SetActive(false);
}

void CollectableController::Clear() {
    // Works from the front instead of iterating, because Return erases from active and would
    // invalidate an iterator. It ends because an active instance is in no idle list, so Return
    // does not leave early and takes it off.
    while (!active.empty()) {
        CollectableObject* first = active.front().Get();
        if (!first) {
            active.erase(active.begin());
            continue;
        }
        Return(*first);
    }
}

void CollectableController::CollectAll() {
    PlayerUnit* hero = RunHero();
    if (!hero) {
        Clear();
        return;
    }
    while (!active.empty()) {
        CollectableObject* first = active.front().Get();
        if (!first) {
            active.erase(active.begin());
            continue;
        }
        // Collect returns it (and so takes it off the list); one already used only goes back.
        if (first->Collected()) Return(*first);
        else first->Collect(*hero);
        // Makes sure each round removes an entry: if Collect left this one at the front, the loop
        // would otherwise meet it again for ever.
        if (!active.empty() && active.front().Get() == first) Return(*first);
    }
}

void CollectableController::MoveToPlayer(PlayerUnit& hero) {
    // Only starts the flights. The collecting, which changes active, comes later from LateUpdate
    // or a touch, so plain iteration works here.
    for (const auto& h : active)
        if (CollectableObject* obj = h.Get()) obj->MoveToPlayer(hero);
}

void CollectableController::Preload() {
    for (const PreloadCollectable& row : preload) {
        const auto* source = TemplateFor(row.Name);
        if (!source) {
            engine::Log::Warning("CollectableController: no pick-up named \"" + row.Name +
                                 "\" to preload");
            continue;
        }
        auto it = pull.find(row.Name);
        if (it == pull.end()) it = pull.emplace(row.Name, Pool{}).first;
        Pool& idle = it->second;
        idle.reserve(static_cast<size_t>(std::max(row.Count, 0)));
        // Tops the pool up to Count instead of adding Count: with 3 idle and a Count of 5, two are
        // made, and a repeated call makes none. A negative Count makes none either.
        while (static_cast<int>(idle.size()) < row.Count) {
            CollectableObject* obj = Create(*source);
            if (!obj) break;
            obj->GetGameObject().SetActive(false);
            idle.emplace_back(obj);
        }
    }
    size_t total = 0;
    for (const PreloadCollectable& row : preload) total += static_cast<size_t>(std::max(row.Count, 0));
    // Room for every preloaded instance to be on the floor at once: rows of 10 and 5 reserve 15,
    // so drops up to that number do not reallocate.
    active.reserve(std::max(active.capacity(), total));
}

const CollectableController::Pool* CollectableController::Idle(std::string_view name) const {
    auto it = pull.find(name);
    return it == pull.end() ? nullptr : &it->second;
}

void CollectableController::ClearCollectables() {
    if (IsInstanced()) Instance()->Clear();
}

void CollectableController::RoomChanged(Room*, EnemiesPreset*) {
    CollectAll();
}

void CollectableController::PullToHero() {
    if (PlayerUnit* hero = RunHero()) MoveToPlayer(*hero);
}

void CollectableController::WireToMap(MapInfo& map) {
    CollectableController* self = Instance();
    if (!self) return;
    // Must precede Preload, so that leftovers count towards the top-up: with 2 idle, 3 on the
    // floor and a Count of 5, nothing new is made.
    self->Clear();
    self->Preload();
    using RoomChange = engine::Delegate<void(Room*, EnemiesPreset*)>;
    using Plain = engine::Delegate<void()>;
    // Removing before adding leaves a single subscription however often the map is wired.
    map.OnRoomChange.RemoveListener(RoomChange::Bind(self, &CollectableController::RoomChanged));
    map.OnRoomChange.AddListener(RoomChange::Bind(self, &CollectableController::RoomChanged));
    // Pulled in first, so the chest (or the portal) comes after the spheres started flying.
    map.OnEnemiesKilled.RemoveListener(Plain::Bind(self, &CollectableController::PullToHero));
    // The reward listener is taken off and added again as well; left in place from an earlier
    // wiring, it would run ahead of the newly added pull.
    map.OnEnemiesKilled.RemoveListener(Plain::Bind(&map, &MapInfo::SpawnReward));
    map.OnEnemiesKilled.AddListener(Plain::Bind(self, &CollectableController::PullToHero));
    map.OnEnemiesKilled.AddListener(Plain::Bind(&map, &MapInfo::SpawnReward));
}

}  // namespace Game
