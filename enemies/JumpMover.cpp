/*
 * Carries a unit over the floor in timed arcs instead of steady walking. A jump is under way while
 * currentTime is below jumpTime; FixedUpdate then drives Move itself, and otherwise leaves the
 * step to UnitMover. On the floor, Move plans a landing point, a duration and a ground speed, and
 * takes the first step of the arc in the same call. Landing makes the two times equal, clears the
 * animation flag and fires the landing weapon.
 */
#include "enemies/JumpMover.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"
#include "combat/SkinController.h"
#include "enemies/MoveController.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/GameObject.h"
#include "weapons/WeaponObject.h"

namespace Game {

using engine::Vector3;

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
// Bit for bit, so a remembered search is reused only for exactly the same question.
bool SameBits(Vector3 a, Vector3 b) {
    // Stricter than ==: 0 and -0 count as different, which costs just one more search.
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}  // namespace

// Equal times mean no jump is under way, whatever the last life left behind.
void JumpMover::ResetJump(BaseUnit* unit) {
    currentTime = jumpTime = 0;
    jumpSpeed = {};
    Vector3 p = GetTransform().Position();
    if (p.y != 0) GetTransform().SetPosition({p.x, 0, p.z});
    targetPosition = Flat(p);
    if (WeaponObject* w = shootOnLanding.Get()) {
        Game::SkinController* skin = unit ? unit->SkinController() : nullptr;
        w->Init(unit, skin ? skin->Animator.Get() : nullptr);
    }
}

void JumpMover::FixedUpdate() {
    BaseUnit* unit = unitController.Get();
    // Steps are capped at 0.1 seconds, so a long one cannot skip most of the arc.
    if (Airborne()) {
        if (!unit || !unit->IsAlive()) {
            // Killed in the air: the body drops to the floor rather than hanging there.
            Land();
            return;
        }
        // A jump once begun runs to its landing: a knock-back or a stun waits until then.
        Move(std::min(engine::Time::FixedDeltaTime(), 0.1f));
        return;
    }
    UnitMover::FixedUpdate();
}

void JumpMover::Move(float deltaTime) {
    engine::Transform& t = GetTransform();
    const Vector3 position = t.Position();
    BaseUnit* unit = unitController.Get();
    if (!Airborne()) {
        Vector3 goal;
        // A set jumpPosition wins over moveDirection. With a maxDistance of 5, a goal 8 away is
        // pulled in to 5 along the same line.
        if (jumpPosition) {
            goal = jumpPosition();
            const Vector3 offset = Flat(goal - position);
            if (offset.Magnitude() > maxDistance)
                goal = position + offset.Normalized() * maxDistance;
        } else {
            const Vector3 d = moveDirection ? Flat(moveDirection()).Normalized() : Vector3{};
            goal = position + d * maxDistance;
        }
        // When nothing walkable is near, the unit's own position comes back, the distance is 0 and
        // no jump starts.
        goal = LandingPoint(goal, position);
        goal.y = 0;
        targetPosition = goal;
        const Game::ParamsManager* pm = unit ? unit->ParamsManager() : nullptr;
        const float speed = defaultSpeed * (pm ? (*pm)[ParamTypes::MoveSpeed] : 1.0f);
        const float distance = Flat(goal - position).Magnitude();
        // A debuff may take the speed to 0 or below: such a jump would never land.
        if (distance * distance < MinJumpSqr || !(speed > MinSpeed)) {
            Rotate(deltaTime);
            Stop();
            return;
        }
        // Height counts as extra way: distance 5, height 3 and speed 4 take 2 seconds, so the
        // ground speed is 2.5.
        jumpTime = (distance + jumpHeight) / speed;
        jumpSpeed = Flat(goal - position) / jumpTime;
        currentTime = 0;
        SetJumpFlag(true);
    }
    // The arc is drawn by setting the position, so leftover physics velocity must not add to it.
    if (engine::Rigidbody* b = body.Get()) b->SetVelocity({});
    isMoving = true;
    currentTime += deltaTime;
    const bool landing = currentTime >= jumpTime;
    if (landing) currentTime = jumpTime;
    Vector3 next = Flat(position) + jumpSpeed * deltaTime;
    // The landing point is the planned one, not one step's overshoot past it.
    if (landing) next = targetPosition;
    // With height 3 and 2 seconds, the unit is at about 2.1 after 0.5 seconds and at 3 after 1.
    // Landing sets 0 outright, as the sine of a rounded pi is not exactly 0.
    next.y = landing ? 0 : jumpHeight * std::sin(std::numbers::pi_v<float> * currentTime / jumpTime);
    t.SetPosition(next);
    TurnTowards(t, jumpSpeed, rotateSpeed * deltaTime);
    if (landing) {
        SetJumpFlag(false);
        Shoot();
        isMoving = false;
    }
}

Vector3 JumpMover::LandingPoint(Vector3 goal, Vector3 fallback) {
    const std::shared_ptr<const engine::NavMesh>& mesh = engine::Navigation::Active();
    LandingSearchResult& last = lastLanding;
    // Neither owner before the other means the same owner, tested without locking the weak
    // pointer; two empty ones match too.
    const bool sameMesh = !last.mesh.owner_before(mesh) && !mesh.owner_before(last.mesh);
    // Failed searches are remembered as well. The valid flag keeps the blank first record from
    // answering for a goal at the origin with no mesh.
    if (!last.valid || !sameMesh || !SameBits(last.goal, goal)) {
        engine::NavMeshHit hit;
        last.found = engine::Navigation::SamplePosition(goal, hit, LandingSearch,
                                                        MoveController::WalkableMask);
        last.point = hit.position;
        last.goal = goal;
        last.mesh = mesh;
        last.valid = true;
    }
    return last.found ? last.point : fallback;
}

// Ends a jump early where the unit is, without the landing shot.
void JumpMover::Land() {
    const Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, 0, p.z});
    currentTime = jumpTime;
    SetJumpFlag(false);
    isMoving = false;
}

// Does nothing when the unit, its skin or the animator is absent.
void JumpMover::SetJumpFlag(bool jumping) {
    BaseUnit* unit = unitController.Get();
    Game::SkinController* skin = unit ? unit->SkinController() : nullptr;
    if (engine::Animator* a = skin ? skin->Animator.Get() : nullptr) a->SetBool("Jump", jumping);
}

void JumpMover::Shoot() {
    WeaponObject* weapon = shootOnLanding.Get();
    if (!weapon) return;
    engine::Transform& self = GetTransform();
    weapon->Use(self, self);
}

}  // namespace Game
