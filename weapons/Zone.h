#pragma once
// An area on the ground (a trigger volume) that acts on what enters it. It belongs to a sender,
// whose team it never touches; it lasts a set time, ends with the room unless told otherwise, and
// may end after its first target. Entry and exit come from the engine's trigger moments.

#include <cfloat>
#include <vector>

#include "combat/Destroyable.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"

namespace engine {
class Collider;
}

namespace Game {

class EnemiesPreset;
class MapInfo;
class Room;

class Zone : public engine::Behaviour {
public:
    SF_TYPE_NAME()
    static constexpr float Unlimited = FLT_MAX;
    static constexpr size_t TargetCapacity = 48;

    bool useOnce = true;
    // Seconds left; Unlimited never runs out.
    float time = Unlimited;
    engine::Handle<Destroyable> sender;
    // Objects inside, once per collider that entered.
    std::vector<engine::Handle<Destroyable>> targets;
    engine::Event<Destroyable*> onNewTarget;

    Zone();

    virtual void Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime);
    // The per-frame step.
    virtual void Step(float deltaTime);
    virtual void AddTarget(Destroyable& target);
    virtual void RemoveTarget(Destroyable& target);
    virtual void Destroy();
    void DontDestroyOnRoomChange();

    bool IsListed(const Destroyable* target) const;
    bool IsDestroyed() const { return destroyed; }

    // Whether the object may be acted on: not a dead unit, not of the sender's team.
    bool Accepts(const Destroyable& object) const;
    bool IsSenderTeam(const Destroyable& object) const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Update() override;
    // Contacts are dispatched before fixed updates: from here on the zone knows who is inside.
    void FixedUpdate() override { settled = true; }
    void OnDisable() override;
    void OnDestroy() override;
    // The targets as they are now, in a buffer kept for the purpose: acting on one may remove
    // others (a kill runs the death handler that takes the victim off the list).
    const std::vector<engine::Handle<Destroyable>>& Snapshot();
    void RemoveAllTargets();
    void ListenToRoomChange(bool listen);

    bool destroyed = false;
    // A physics step has run since Init, so the entries of what stood there already are in.
    bool settled = false;
    bool hasSender = false;
    int senderTeam = 0;

private:
    void OnRoomChange(Room*, EnemiesPreset*);
    std::vector<engine::Handle<Destroyable>> walk;
    // The map whose room change ends this zone; none when it outlasts rooms.
    engine::Handle<MapInfo> roomMap;
};

}  // namespace Game
