#pragma once
// A pick-up lying on the battle floor. Dropped by CollectableController, it may be touched up
// after a second, flies to the hero when the room is won, and goes back to its pool once used.
// Its timers and flight run in its own LateUpdate, so a pooled (inactive) one costs nothing and
// no routine frame is made per drop.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Data::Items {
class Item;
}

namespace engine {
class Collider;
}

namespace Game {

class PlayerUnit;

class CollectableObject : public engine::Behaviour {
public:
    using ItemPtr = std::shared_ptr<Data::Items::Item>;

    // Seconds after a drop before a touch collects.
    static constexpr float kSettleTime = 1.0f;
    static constexpr float kFlySpeed = 5.0f;
    static constexpr float kArriveDistance = 0.1f;
    // The hero's colliders.
    static constexpr int kHeroLayer = 8;

    // The key it is dropped and pooled under.
    std::string Name;

    // Placed, switched on, collectable by touch a second later. The item is the data of item
    // pick-ups; the others ignore it.
    virtual void Show(engine::Vector3 position, const ItemPtr& item);
    // Used for the target, then back to the pool. Once per drop: a second call does nothing.
    void Collect(PlayerUnit& target);
    // Flies to the hero's current position and is collected there (or on the way by touch).
    void MoveToPlayer(PlayerUnit& target);
    // Flies to a fixed point; onEnd runs on arrival.
    void FlyTo(engine::Vector3 point, std::function<void()> onEnd = {});
    void StopFly();

    bool Dropped() const { return dropped; }
    bool Flying() const { return flying; }
    // Used since its last drop.
    bool Collected() const { return collected; }

protected:
    virtual void Use(PlayerUnit& target) = 0;

    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Arrive();

    bool dropped = false;
    bool collected = false;
    float settleLeft = 0;
    bool flying = false;
    bool flyToHero = false;
    engine::Handle<engine::Transform> flyTarget;
    engine::Handle<PlayerUnit> flyHero;
    engine::Vector3 flyPoint{};
    std::function<void()> flyEnd;
};

}  // namespace Game
