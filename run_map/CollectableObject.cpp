#include "run_map/CollectableObject.h"

#include "combat/PlayerUnit.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "run_map/CollectableController.h"

namespace Game {

void CollectableObject::Show(engine::Vector3 position, const ItemPtr&) {
    StopFly();
    dropped = false;
    collected = false;
    settleLeft = kSettleTime;
    GetTransform().SetPosition(position);
    GetGameObject().SetActive(true);
}

void CollectableObject::Collect(PlayerUnit& target) {
    // Several of the hero's colliders may enter in one step, or a touch and the pull may meet:
    // one use per drop, and the pool takes it back once.
    if (collected) return;
    collected = true;
    StopFly();
    Use(target);
    if (CollectableController::IsInstanced())
        CollectableController::Instance()->Return(*this);
    else
        GetGameObject().SetActive(false);
}

void CollectableObject::MoveToPlayer(PlayerUnit& target) {
    StopFly();
    dropped = true;
    flying = true;
    flyToHero = true;
    flyHero = &target;
    flyTarget = &target.GetTransform();
}

void CollectableObject::FlyTo(engine::Vector3 point, std::function<void()> onEnd) {
    StopFly();
    flying = true;
    flyPoint = point;
    flyEnd = std::move(onEnd);
}

void CollectableObject::StopFly() {
    flying = false;
    flyToHero = false;
    flyTarget = nullptr;
    flyHero = nullptr;
    flyEnd = nullptr;
}

void CollectableObject::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    if (!dropped && settleLeft > 0) {
        settleLeft -= dt;
        if (settleLeft <= 0) dropped = true;
    }
    if (!flying) return;
    engine::Vector3 goal = flyPoint;
    if (flyToHero) {
        const engine::Transform* target = flyTarget.Get();
        if (!target) {
            // The hero went away mid-flight: it stays where it is, to be collected or cleared.
            StopFly();
            return;
        }
        goal = target->Position();
    }
    engine::Transform& t = GetTransform();
    const engine::Vector3 at = t.Position();
    if (engine::Vector3::Distance(at, goal) > kArriveDistance) {
        t.SetPosition(engine::Vector3::MoveTowards(at, goal, kFlySpeed * dt));
        return;
    }
    Arrive();
}

void CollectableObject::Arrive() {
    if (flyToHero) {
        // A pick-up that reached the hero without a new touch (the hero already stood on it)
        // would otherwise stay inside the hero until the room is cleared.
        PlayerUnit* hero = flyHero.Get();
        StopFly();
        if (hero) Collect(*hero);
        return;
    }
    std::function<void()> end = std::move(flyEnd);
    StopFly();
    if (end) end();
}

void CollectableObject::OnTriggerEnter(engine::Collider& other) {
    if (!dropped || collected) return;
    if (other.GetGameObject().Layer() != kHeroLayer) return;
    PlayerUnit* hero = other.GetGameObject().GetComponentInParent<PlayerUnit>(true);
    if (hero) Collect(*hero);
}

}  // namespace Game
