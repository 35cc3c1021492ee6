#pragma once
// Walks a unit in the direction a function gives, turns it to its target or its way, and plays
// knock-backs and forced dashes over the walk. Runs in the physics step.

#include <functional>

#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Game {

class BaseUnit;

class UnitMover : public engine::Behaviour {
public:
    const char* TypeName() const override { return "UnitMover"; }

    // Walking speed before the MoveSpeed parameter; the equipped armour sets it.
    float defaultSpeed = 5;
    // Degrees per second; infinity turns at once.
    float rotateSpeed = 720;
    // Knock-back speed per unit of a hit's push force; 0 means no knock-back.
    float kickSensibility = 0;
    // The fire mode lets the unit face its target while it walks.
    bool rotateInMove = false;
    std::function<engine::Vector3()> moveDirection;

    void Init(BaseUnit* unit, std::function<engine::Vector3()> direction);
    void SetSpeed(float speed) { defaultSpeed = speed; }
    virtual void Kick(float force, engine::Vector3 direction);
    void Charge(engine::Vector3 velocity, float time);
    void RefreshFireMode();
    bool IsMoving() const { return isMoving; }

    float KickForce() const { return kickForce; }
    BaseUnit* UnitController() const { return unitController.Get(); }

    // Turns the transform's yaw towards a direction on the ground plane by at most maxDegrees
    // (any amount, infinity included).
    static void TurnTowards(engine::Transform& t, engine::Vector3 direction, float maxDegrees);

protected:
    void Awake() override;
    void FixedUpdate() override;
    virtual void Move(float deltaTime);
    virtual void Rotate(float deltaTime);
    virtual void Stop();

    // Sets the body's velocity, or moves the position when there is no body.
    void Apply(engine::Vector3 velocity, float deltaTime);
    void PlayMove(engine::Vector2 value);

    engine::Handle<BaseUnit> unitController;
    engine::Handle<engine::Rigidbody> body;
    float kickForce = 0;
    engine::Vector3 kickDirection{};
    float chargeTime = 0;
    engine::Vector3 chargeVelocity{};
    bool isMoving = false;
};

}  // namespace Game
