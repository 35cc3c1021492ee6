#pragma once
// One usable action of a unit, started by its weapon controller when a charge is ready: aiming
// (an effect, an animation and an aim line while prepareValue grows to prepareTime), then a use
// that lasts at least useTime. The kinds fire bullets, fire from extra barrels, or dash.
//
// Each ability keeps one routine for its whole life and runs every use in it: a coroutine
// started per use would allocate its frame on every shot. A use is a series of steps
// (UseAction), each returning how long to wait before the next; StopUse stops that routine, so a
// use cut short ends at its next wait, and the next Use starts a fresh one.

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Registry.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Game {

class Destroyable;
class ParamsManager;
namespace Bullets {
class Trajectory;
}

class AbilityObject : public engine::Behaviour {
public:
    enum class TargettingTypeEnum : int32_t { Direction = 0, Point = 1, Transform = 2 };

    // What one use aims at.
    class TargetInfo {
    public:
        // A direction for Direction uses, a ground point for Point uses.
        engine::Vector3 EndPoint{};
        engine::Handle<Destroyable> Target;
        engine::Handle<engine::Transform> ShootPoint;
        engine::Handle<engine::Transform> DirectionPoint;
        // Degrees of fan spread for this bullet.
        float RotateAngle = 0;

        TargetInfo() = default;
        // EndPoint is the direction point's forward.
        TargetInfo(engine::Transform& shootPoint, engine::Transform& directionPoint);
        TargetInfo(engine::Transform& shootPoint, engine::Vector3 endPoint);
        TargetInfo(engine::Transform& shootPoint, Destroyable& target);
        TargetInfo(const TargetInfo&) = default;
        TargetInfo& operator=(const TargetInfo&) = default;
    };

    SF_TYPE_NAME()

    TargettingTypeEnum TargettingType = TargettingTypeEnum::Direction;
    // The controller may use it without a tap.
    bool autoUse = true;
    // The owner cannot walk while the ability is prepared.
    bool lockMovingOnShoot = false;
    // The owner cannot walk while preparing once this plus prepareValue reaches 1.
    float lockMovingOnPrepare = 0;
    // Stays prepared (aiming) between uses.
    bool sustainablePrepare = false;
    engine::Handle<engine::Transform> shootPoint;
    bool shootFromSelfPoint = true;
    // A Direction ability fires along its own muzzle's forward.
    bool shootSelfDirection = false;
    float prepareTime = 1;
    engine::Handle<engine::GameObject> prepareEffect;
    std::string prepareAnimation;
    std::string prepareSound;
    engine::Handle<Bullets::Trajectory> trajectory;
    float useTime = 1;
    engine::Handle<engine::GameObject> useEffect;
    std::string useAnimation;
    std::string useSound;

    AbilityObject();
    ~AbilityObject() override;

    virtual void Init(Destroyable* owner, engine::Animator* animator);
    // Seconds per charge before the owner's ShootSpeed.
    virtual float Cooldown() const { return 0; }
    // Most charges held at once.
    virtual int Stack() const { return 1; }
    virtual void Use(engine::Transform& shootPoint, engine::Transform& directionPoint);
    virtual void Use(engine::Transform& shootPoint, engine::Vector3 endPoint);
    virtual void Use(engine::Transform& shootPoint, Destroyable& target);
    virtual void ReplaceShootPoint(engine::Vector3 position);
    virtual void ShowUse();
    virtual void ShowPrepare();
    virtual void HidePrepare();
    virtual void ShowTrajectory(engine::Transform& point);
    virtual void StopUse();

    bool AutoUse() const { return autoUse; }
    bool LockMovingOnShoot() const { return lockMovingOnShoot; }
    float LockMovingOnPrepare() const { return lockMovingOnPrepare; }
    bool SustainablePrepare() const { return sustainablePrepare; }
    float PrepareTime() const { return prepareTime; }
    float PrepareAmount() const;
    bool MoveLocked() const;
    bool IsShooting() const { return isShooting; }
    bool IsPreparing() const { return isPreparing; }
    bool Prepared() const { return prepared; }
    float PrepareValue() const { return prepareValue; }
    float UseValue() const { return useValue; }
    Destroyable* Owner() const { return owner.Get(); }
    Game::ParamsManager* ParamsManager() const { return paramsManager.Get(); }

protected:
    // Starts a use aimed as the info says.
    virtual void UseRoutine(const TargetInfo& targetInfo);
    // One step of a use: step 0 first, then the next after the returned seconds of game time;
    // a negative result ends the use.
    virtual float UseAction(TargetInfo& targetInfo, int step) = 0;

    void Update() override;
    void OnDisable() override;

    // The muzzle a use fires from: the ability's own unless told to use the given one.
    engine::Transform& Muzzle(engine::Transform& given);
    void SetEffect(engine::GameObject* effect, bool shown);
    void PlaySound(const std::string& sound);

    engine::Handle<Destroyable> owner;
    engine::Handle<engine::Animator> animator;
    engine::Handle<Game::ParamsManager> paramsManager;
    float prepareValue = 0;
    float useValue = 0;
    bool isShooting = false;
    bool isPreparing = false;
    bool prepared = false;

private:
    engine::Routine UseLoop();

    engine::RoutineHandle useLoop;
    // The use waiting for the loop, and whether one is waiting.
    TargetInfo pending;
    bool usePending = false;
};

using TargettingTypeEnum = AbilityObject::TargettingTypeEnum;

}  // namespace Game
