/*
 * Chooses one motion per physics step for a living unit: a knock-back first, then a dash, then
 * walking, otherwise a stop. Kick and Charge only store a direction or velocity and a quantity
 * that runs down; FixedUpdate spends both. Each motion ends in Apply, which drives the rigidbody
 * or, without one, the transform. Init must supply the unit first, since FixedUpdate does nothing
 * without it.
 */
#include "combat/UnitMover.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"
#include "combat/SkinController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "profile/SavePrefs.h"
#include "weapons/WeaponController.h"

namespace Game {

using engine::Vector2;
using engine::Vector3;

namespace {
// Ground-plane part of a vector.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

void UnitMover::Awake() { body = GetGameObject().GetComponent<engine::Rigidbody>(); }

void UnitMover::Init(BaseUnit* unit, std::function<Vector3()> direction) {
    unitController = unit;
    moveDirection = std::move(direction);
    // Looked up again so that a body added after Awake is found.
    body = GetGameObject().GetComponent<engine::Rigidbody>();
    kickForce = 0;
    chargeTime = 0;
    isMoving = false;
    RefreshFireMode();
}

void UnitMover::Kick(float force, Vector3 direction) {
    if (kickForce <= 0) {
        kickDirection = direction;
        // The stored direction keeps its length here; FixedUpdate normalises it, so only kickForce
        // sets the speed.
        kickForce = kickSensibility * force;
    } else {
        // Blends the directions by weight and adds the speeds. With a sensibility of 1, a kick of
        // 4 along x during one still at 6 along z heads along (4, 0, 6) at speed 10.
        kickDirection = kickDirection.Normalized() * kickForce + direction.Normalized() * force;
        kickForce += kickSensibility * force;
    }
}

void UnitMover::Charge(Vector3 velocity, float time) {
    chargeVelocity = velocity;
    chargeTime = time;
}

void UnitMover::RefreshFireMode() {
    std::string mode = "inMove";
    // Without an open save store (tools, bare tests) the default mode holds.
    if (Tollvane::SavePrefs::Initialized()) {
        try {
            mode = Tollvane::SavePrefs::GetString("firemode", "inMove");
        } catch (const std::exception& e) {
            // An unreadable setting must not stop the hero: play with the default mode.
            engine::Log::Warning(std::string("fire mode unreadable, using \"inMove\": ") +
                                 e.what());
        }
    }
    // Any other stored mode makes a walking unit face its way instead of its target.
    rotateInMove = mode == "inMove";
}

void UnitMover::TurnTowards(engine::Transform& t, Vector3 direction, float maxDegrees) {
    // A direction with no ground-plane length has no yaw, so the unit keeps its rotation.
    if (direction.x * direction.x + direction.z * direction.z < 1e-10f) return;
    // With x as the first argument, yaw 0 looks along +z and 90 along +x.
    const float target = std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
    const Vector3 f = t.Forward();
    const float current = std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    // The signed shorter way round: from 170 to -170 degrees the difference is 20, so a step of 5
    // ends at 175.
    const float delta = engine::Mathf::DeltaAngle(current, target);
    // Written so that an unlimited (or not-a-number) step turns all the way; a negative one
    // (bad content) holds still rather than turning away.
    maxDegrees = std::max(maxDegrees, 0.0f);
    float yaw = target;
    if (maxDegrees < std::fabs(delta)) yaw = current + (delta > 0 ? maxDegrees : -maxDegrees);
    t.SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}

void UnitMover::Apply(Vector3 velocity, float deltaTime) {
    // Movement stays on the ground plane, and a vertical speed the body had is overwritten.
    velocity.y = 0;
    if (engine::Rigidbody* b = body.Get())
        b->SetVelocity(velocity);
    else
        GetTransform().Translate(velocity * deltaTime);
}

void UnitMover::PlayMove(Vector2 value) {
    if (BaseUnit* unit = unitController.Get())
        if (Game::SkinController* skin = unit->SkinController())
            skin->Play(SkinController::AnimationType::Move, value);
}

void UnitMover::FixedUpdate() {
    BaseUnit* unit = unitController.Get();
    if (!unit || !unit->IsAlive()) return;
    // A very long step counts as 0.1 s at most, which limits how far one step carries the unit.
    const float dt = std::min(engine::Time::FixedDeltaTime(), 0.1f);
    // The dash's time also runs down during a knock-back, so a kick uses up part of the dash.
    chargeTime -= dt;
    // Knock-back loses 10 units of speed per second: one that starts at 5 lasts about half a
    // second.
    kickForce -= 10 * dt;
    const bool charging = unit->IsActive() && chargeTime > 0;
    // Tested before IsActive, so a living but inactive unit is still pushed.
    if (kickForce > 0) {
        // Knock-back and dash directions are normalised in 3D, the height dropped after.
        Vector3 v = kickDirection.Normalized() * kickForce;
        if (charging) v += chargeVelocity * dt;
        Apply(Flat(v), dt);
        PlayMove({});
        return;
    }
    Game::WeaponController* targetting = unit->WeaponController();
    // A weapon's move lock holds back dashes as well as walking.
    if (unit->IsActive() && (!targetting || !targetting->MoveLocked())) {
        if (charging) {
            Apply(Flat(chargeVelocity), dt);
            isMoving = true;
        } else {
            Move(dt);
        }
        return;
    }
    Stop();
}

void UnitMover::Move(float deltaTime) {
    // Normalising means the length of the given direction does not change the walking speed.
    const Vector3 d = moveDirection ? Flat(moveDirection()).Normalized() : Vector3{};
    if (d.SqrMagnitude() <= 0.05f) {
        // A standing unit still turns to its target.
        Rotate(deltaTime);
        Stop();
        return;
    }
    BaseUnit* unit = unitController.Get();
    Game::WeaponController* targetting = unit ? unit->WeaponController() : nullptr;
    if (rotateInMove && targetting && targetting->HasTarget())
        Rotate(deltaTime);
    else
        TurnTowards(GetTransform(), d, rotateSpeed * deltaTime);
    const Game::ParamsManager* pm = unit ? unit->ParamsManager() : nullptr;
    // The parameter is a factor: 5 with a MoveSpeed of 1.25 walks at 6.25.
    const float speed = defaultSpeed * (pm ? (*pm)[ParamTypes::MoveSpeed] : 1.0f);
    Apply(d * speed, deltaTime);
    const engine::Transform& t = GetTransform();
    // The animation gets the velocity relative to the facing, forward part first. After the turn,
    // a unit walking at 5 straight to its right plays (0, 5).
    PlayMove(Vector2{Vector3::Dot(d, t.Forward()), Vector3::Dot(d, t.Right())} * speed);
    isMoving = true;
}

void UnitMover::Rotate(float deltaTime) {
    BaseUnit* unit = unitController.Get();
    Game::WeaponController* targetting = unit ? unit->WeaponController() : nullptr;
    if (!targetting || !targetting->HasTarget()) return;
    TurnTowards(GetTransform(), targetting->TargetPosition() - GetTransform().Position(),
                rotateSpeed * deltaTime);
}

void UnitMover::Stop() {
    // A body keeps its last velocity, so it must be zeroed or the unit would slide on.
    if (engine::Rigidbody* b = body.Get()) b->SetVelocity({});
    PlayMove({});
    isMoving = false;
}

}  // namespace Game
