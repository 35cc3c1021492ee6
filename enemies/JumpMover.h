#pragma once
// A unit mover that hops instead of walking: each jump is an arc of at most maxDistance toward
// the point its move controller gives, drawn by setting the position (the floor is at height 0),
// and may end with a shot from the landing point.

#include <functional>
#include <memory>

#include "combat/UnitMover.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"

namespace Game {

class WeaponObject;

class JumpMover : public UnitMover {
public:
    SF_TYPE_NAME()

    // Goals closer than this (squared) are no jump: the enemy stands and turns.
    static constexpr float MinJumpSqr = 0.1f;
    // How far from the goal a walkable landing point may be.
    static constexpr float LandingSearch = 4;
    // Slower than this, a jump would never end: none is planned.
    static constexpr float MinSpeed = 1e-6f;

    float jumpHeight = 3;
    float maxDistance = 5;
    engine::Handle<WeaponObject> shootOnLanding;
    std::function<engine::Vector3()> jumpPosition;
    engine::Vector3 targetPosition{};
    float jumpTime = 0;
    engine::Vector3 jumpSpeed{};
    float currentTime = 0;

    // A jump is under way.
    bool Airborne() const { return currentTime < jumpTime; }
    // Starts a life on the floor with no jump planned, the landing weapon owned by the unit.
    void ResetJump(BaseUnit* unit);
    void Shoot();

protected:
    void FixedUpdate() override;
    void Move(float deltaTime) override;

private:
    void SetJumpFlag(bool jumping);
    void Land();
    // The walkable point near goal, or `fallback` when there is none.
    engine::Vector3 LandingPoint(engine::Vector3 goal, engine::Vector3 fallback);

    // The last landing search. A jumper on the floor asks for the same goal every step while
    // it waits, and the answer depends only on the goal and the mesh (held weakly: a new mesh
    // never passes for the old one).
    struct LandingSearchResult {
        bool valid = false;
        bool found = false;
        engine::Vector3 goal{};
        engine::Vector3 point{};
        std::weak_ptr<const engine::NavMesh> mesh;
    };
    LandingSearchResult lastLanding;
};

}  // namespace Game
