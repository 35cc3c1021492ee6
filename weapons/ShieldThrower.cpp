/*
 * Flies a body from start to end point on a timed arc and raises a shield where it lands. Launch
 * resets the state and works out the flight time, Step moves the body, and once the time is up
 * Step calls Explode, which creates the shield and hides the thrower. Step checks no collisions,
 * so nothing on the way stops the throw.
 */
#include "weapons/ShieldThrower.h"

#ifdef SF_HAS_SHIELD_OBJECT

#include <cmath>

#include "combat/BaseUnit.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Templates.h"

namespace Game::Bullets {

void ShieldThrower::Launch(const BulletParams& bulletParams) {
    params = bulletParams;
    currentTime = 0;
    const float distance = engine::Vector3::Distance(params.EndPosition, params.StartPosition);
    // A distance of 10 at speed 5 takes 2 seconds. A speed near zero gives 0, so the first Step
    // lands at once and returns before it would divide by endTime.
    endTime = params.Speed > 1e-6f ? distance / params.Speed : 0;
    hideTimer = -1;
    trailHideTimer = -1;
    isActive = isAlive = true;
    hittedTargets.clear();
    team = SenderTeam();
    GetTransform().SetPosition(params.StartPosition);
    if (BulletTrail* t = trail.Get()) t->Show();
    GetGameObject().SetActive(true);
    if (engine::GameObject* body = bulletBody.Get()) body->SetActive(true);
}

void ShieldThrower::Step(float deltaTime) {
    currentTime += deltaTime;
    if (currentTime >= endTime) {
        GetTransform().SetPosition(params.EndPosition);
        Explode();
        return;
    }
    const float t = currentTime / endTime;
    engine::Vector3 p = engine::Vector3::LerpUnclamped(params.StartPosition, params.EndPosition, t);
    // The sine is 0 at both ends and 1 halfway, so the arc peaks throwHeight above the straight
    // line at t = 0.5.
    p.y += throwHeight * std::sin(engine::Mathf::PI * t);
    GetTransform().SetPosition(p);
}

void ShieldThrower::Explode() {
    hideTimer = -1;
    if (shieldPrefab) {
        engine::Vector3 facing = params.EndPosition - params.StartPosition;
        // Flattened so the shield stands upright; a throw with no horizontal distance has no
        // direction to face and takes the identity rotation.
        facing.y = 0;
        const engine::Quaternion rotation = facing.SqrMagnitude() > 1e-6f
                                                ? engine::Quaternion::LookRotation(facing)
                                                : engine::Quaternion::Identity();
        ShieldObject& shield = engine::Instantiate(shieldPrefab, params.EndPosition, rotation);
        Destroyable* sender = params.Sender.Get();
        // The cast gives null both for a sender that is gone and for one that is not a BaseUnit.
        shield.SetMaxHealthFrom(dynamic_cast<const BaseUnit*>(sender));
        shield.Init();
        shield.SetTeam(sender ? sender->Team() : 0);
    }
    ShowExplosion();
    Hide();
}

}  // namespace Game::Bullets

#endif
