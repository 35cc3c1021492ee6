/*
 * Keeps a list of the objects inside a trigger volume and ends the volume when its time runs out,
 * its room changes or, if it is for one use, its first target has entered. Trigger events pass
 * through the team and life checks into AddTarget and RemoveTarget, which keep the list and the
 * ZoneTargetLink on the target in step. Init must come before each use, since it clears what the
 * last one left; each ending goes through Destroy, and the disable and destroy hooks repeat the
 * clean-up.
 */
#include "weapons/Zone.h"

#include <algorithm>

#include "combat/Alive.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "run_map/MapInfo.h"
#include "weapons/ZoneTargetLink.h"

namespace Game {

Zone::Zone() {
    // Room for a crowd, so entries in battle never grow the lists.
    targets.reserve(TargetCapacity);
    walk.reserve(TargetCapacity);
}

void Zone::ListenToRoomChange(bool listen) {
    // The map of a battle; a pooled zone may outlive the one it last listened to.
    MapInfo* map = listen && MapInfo::IsInstanced() ? MapInfo::Instance() : nullptr;
    // Already listening where wanted, so a repeated Init does not add the handler twice.
    if (roomMap.Get() == map) return;
    const auto handler =
        engine::Event<Room*, EnemiesPreset*>::Listener::Bind(this, &Zone::OnRoomChange);
    if (MapInfo* old = roomMap.Get()) old->OnRoomChange.RemoveListener(handler);
    roomMap = map;
    if (map) map->OnRoomChange.AddListener(handler);
}

void Zone::OnRoomChange(Room*, EnemiesPreset*) {
    Destroy();
}

void Zone::Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime) {
    RemoveAllTargets();
    destroyed = false;
    settled = false;
    sender = zoneSender;
    hasSender = zoneSender != nullptr;
    // The team is copied, so the team check still works after the sender is gone.
    senderTeam = zoneSender ? zoneSender->Team() : 0;
    GetTransform().SetPosition(position);
    time = zoneTime;
    ListenToRoomChange(true);
}

// Init starts listening again, so this has to be called after each Init.
void Zone::DontDestroyOnRoomChange() {
    ListenToRoomChange(false);
}

bool Zone::IsSenderTeam(const Destroyable& object) const {
    return hasSender && object.Team() == senderTeam;
}

bool Zone::Accepts(const Destroyable& object) const {
    if (const auto* alive = dynamic_cast<const Alive*>(&object); alive && !alive->IsAlive())
        return false;
    // Without a sender no team is spared. Objects that are not Alive are judged by team alone.
    return !IsSenderTeam(object);
}

bool Zone::IsListed(const Destroyable* target) const {
    for (const auto& h : targets)
        if (h.Get() == target) return true;
    return false;
}

void Zone::OnTriggerEnter(engine::Collider& other) {
    // A zone that has ended (a use-once zone after its first target) takes no one else, even
    // in the step it ended in.
    if (destroyed) return;
    Destroyable* object = Destroyable::GetDestroyable(other);
    if (!object || !Accepts(*object)) return;
    AddTarget(*object);
    // Comes after AddTarget, so listeners hear of the target before the list is emptied.
    if (useOnce) Destroy();
}

void Zone::OnTriggerExit(engine::Collider& other) {
    Destroyable* object = Destroyable::GetDestroyable(other);
    // Accepts is not asked here: a target that died inside would fail it and stay listed.
    if (object && !IsSenderTeam(*object)) RemoveTarget(*object);
}

void Zone::AddTarget(Destroyable& target) {
    ZoneTargetLink::Of(target).Add(*this);
    targets.emplace_back(&target);
    // Invoked last, so a listener finds the target already listed and linked.
    onNewTarget.Invoke(&target);
}

void Zone::RemoveTarget(Destroyable& target) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].Get() == &target) {
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
            if (auto* link = target.GetGameObject().GetComponent<ZoneTargetLink>())
                link->Remove(*this);
            return;
        }
}

void Zone::RemoveAllTargets() {
    while (!targets.empty()) {
        if (Destroyable* front = targets.front().Get()) {
            RemoveTarget(*front);
        } else {
            // The object is gone and there is no link to tell; dropping the entry lets the loop
            // end.
            targets.erase(targets.begin());
        }
    }
}

// A loop over this copy is not upset when targets leave during it. The buffer is shared, so the
// next call overwrites it.
const std::vector<engine::Handle<Destroyable>>& Zone::Snapshot() {
    walk.assign(targets.begin(), targets.end());
    return walk;
}

void Zone::Update() {
    if (!destroyed) Step(engine::Time::DeltaTime());
}

void Zone::Step(float deltaTime) {
    time -= deltaTime;
    // Exactly 0 still counts as alive: a time of 1 in steps of 0.5 ends on the third step.
    if (time < 0) Destroy();
}

void Zone::Destroy() {
    if (destroyed) return;
    // Set before the clean-up, so a call that comes back here during it does nothing.
    destroyed = true;
    StopAllRoutines();
    RemoveAllTargets();
    ListenToRoomChange(false);
    engine::Destroy(GetGameObject());
}

void Zone::OnDisable() {
    // A switched-off volume hears no more exits, so nothing stays inside it.
    RemoveAllTargets();
}

// Covers an object destroyed by other means than Destroy; after Destroy both calls find nothing
// left to do.
void Zone::OnDestroy() {
    RemoveAllTargets();
    ListenToRoomChange(false);
}

}  // namespace Game
