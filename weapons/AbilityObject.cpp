/*
 * Runs an ability's uses through one coroutine, UseLoop, and keeps the flags and timers that tell
 * how far a use has come. The Use overloads pack their aim into a TargetInfo, and UseRoutine
 * leaves it in a single slot for the loop. The loop aims if need be, calls UseAction step by step
 * and then waits out useTime. Update advances prepareValue and useValue, which the loop only
 * watches, so both aiming and the closing wait depend on Update running. StopUse and Init cut a
 * use short by stopping the routine and clearing the flags.
 */
#include "weapons/AbilityObject.h"

#include "combat/BaseUnit.h"
#include "combat/Destroyable.h"
#include "combat/ParamsManager.h"
#include "combat/SkinController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "weapons/ISoundPlayer.h"
#include "weapons/Trajectory.h"

namespace Game {

using engine::Transform;
using engine::Vector3;

AbilityObject::TargetInfo::TargetInfo(Transform& shoot, Transform& direction)
    : EndPoint(direction.Forward()), ShootPoint(&shoot), DirectionPoint(&direction) {}

AbilityObject::TargetInfo::TargetInfo(Transform& shoot, Vector3 endPoint)
    : EndPoint(endPoint), ShootPoint(&shoot) {}

AbilityObject::TargetInfo::TargetInfo(Transform& shoot, Destroyable& target)
    : Target(&target), ShootPoint(&shoot) {}

AbilityObject::AbilityObject() = default;
AbilityObject::~AbilityObject() = default;

// A use under way or waiting is stopped before the owner changes; an idle loop is kept for the
// next one. An owner that is not a BaseUnit leaves paramsManager null.
void AbilityObject::Init(Destroyable* unit, engine::Animator* skinAnimator) {
    if (isShooting || usePending) useLoop.Stop();
    usePending = false;
    owner = unit;
    animator = skinAnimator;
    auto* asUnit = dynamic_cast<BaseUnit*>(unit);
    paramsManager = asUnit ? asUnit->ParamsManager() : nullptr;
    isShooting = isPreparing = prepared = false;
    prepareValue = 0;
}

// An ability without a prepare time counts as fully prepared, which also avoids dividing by zero.
// The ratio is not clamped: the frame that completes aiming may carry it a little over 1.
float AbilityObject::PrepareAmount() const {
    return prepareTime < 1e-6f ? 1.0f : prepareValue / prepareTime;
}

// lockMovingOnPrepare is added to seconds, not to the prepared share: 0.7 locks once aiming has
// lasted 0.3 s, and 1 locks from the start.
bool AbilityObject::MoveLocked() const {
    return (lockMovingOnShoot && prepared) ||
           (isPreparing && lockMovingOnPrepare + prepareValue >= 1);
}

Transform& AbilityObject::Muzzle(Transform& given) {
    // Without an authored muzzle the ability fires from the point it was given.
    if (shootFromSelfPoint)
        if (Transform* own = shootPoint.Get()) return *own;
    return given;
}

void AbilityObject::Use(Transform& shoot, Transform& directionPoint) {
    Transform& muzzle = Muzzle(shoot);
    const bool ownDirection = TargettingType == TargettingTypeEnum::Direction && shootSelfDirection;
    UseRoutine(TargetInfo(muzzle, ownDirection ? muzzle : directionPoint));
}

void AbilityObject::Use(Transform& shoot, Vector3 endPoint) {
    UseRoutine(TargetInfo(Muzzle(shoot), endPoint));
}

void AbilityObject::Use(Transform& shoot, Destroyable& target) {
    UseRoutine(TargetInfo(Muzzle(shoot), target));
}

void AbilityObject::UseRoutine(const TargetInfo& targetInfo) {
    // A routine cannot run on a hidden ability; flagging it as shooting would lock it for good.
    if (!IsActiveAndEnabled()) return;
    isShooting = true;
    // There is one slot, so a use the loop has not yet taken is replaced by the newer one.
    pending = targetInfo;
    usePending = true;
    if (!useLoop.IsRunning()) useLoop = StartRoutine(UseLoop());
}

engine::Routine AbilityObject::UseLoop() {
    while (true) {
        if (!usePending) co_await engine::Wait::Until([this] { return usePending; });
        usePending = false;
        // Copied, so a Use that overwrites pending leaves the running use's aim alone.
        TargetInfo info = pending;
        // Aiming begun earlier through ShowPrepare is joined here with the time it has already
        // gathered.
        if (!prepared && prepareTime >= 1e-6f && prepareValue / prepareTime < 1) {
            if (!isPreparing) {
                prepareValue = 0;
                isPreparing = true;
                ShowPrepare();
                if (Transform* muzzle = info.ShootPoint.Get()) ShowTrajectory(*muzzle);
            }
            while (!prepared) {
                co_await engine::Wait::EndOfFrame();
                // Aiming hidden by someone else starts again rather than waiting for ever.
                if (!prepared && !isPreparing) ShowPrepare();
            }
        }
        // Step 0 runs at once. Results of 0.1, 0.1 and -1 make three steps, 0.1 s apart.
        for (int step = 0;; ++step) {
            const float wait = UseAction(info, step);
            // isShooting falls when StopUse came from inside the step (a shot's listener).
            if (wait < 0 || !isShooting) break;
            co_await engine::Wait::Seconds(wait);
        }
        while (useValue < useTime) co_await engine::Wait::EndOfFrame();
        // HidePrepare clears prepared, so the next use aims again; a sustained ability keeps it
        // and goes straight to its steps.
        if (!sustainablePrepare) HidePrepare();
        isShooting = false;
    }
}

void AbilityObject::Update() {
    const float dt = engine::Time::DeltaTime();
    if (isPreparing) {
        prepareValue += dt;
        if (prepareTime < 1e-6f || prepareValue / prepareTime >= 1) {
            isPreparing = false;
            prepared = true;
        }
    }
    if (isShooting) useValue += dt;
}

void AbilityObject::OnDisable() {
    // The engine has stopped the routine; the flags must not say a use is still running.
    StopUse();
}

void AbilityObject::SetEffect(engine::GameObject* effect, bool shown) {
    if (effect && effect->ActiveSelf() != shown) effect->SetActive(shown);
}

void AbilityObject::PlaySound(const std::string& sound) {
    if (!sound.empty()) ISoundPlayer::Current().Play(sound, GetTransform().Position());
}

static SkinController* SkinOf(Destroyable* owner) {
    auto* unit = dynamic_cast<BaseUnit*>(owner);
    return unit ? unit->SkinController() : nullptr;
}

void AbilityObject::ShowPrepare() {
    if (engine::Animator* a = animator.Get(); a && !prepareAnimation.empty())
        a->Play(prepareAnimation);
    if (SkinController* skin = SkinOf(owner.Get())) skin->Play(SkinController::AnimationType::Prepare);
    SetEffect(prepareEffect.Get(), true);
    PlaySound(prepareSound);
    if (!isPreparing) {
        isPreparing = true;
        prepareValue = 0;
    }
}

void AbilityObject::HidePrepare() {
    if (SkinController* skin = SkinOf(owner.Get()))
        skin->Play(SkinController::AnimationType::CancelPrepare);
    SetEffect(prepareEffect.Get(), false);
    if (Bullets::Trajectory* t = trajectory.Get()) t->Hide();
    isPreparing = prepared = false;
    prepareValue = 0;
}

void AbilityObject::ShowUse() {
    if (engine::Animator* a = animator.Get(); a && !useAnimation.empty()) a->Play(useAnimation);
    SetEffect(prepareEffect.Get(), false);
    if (Bullets::Trajectory* t = trajectory.Get()) t->Hide();
    SetEffect(useEffect.Get(), true);
    PlaySound(useSound);
    // Restarts the clock UseLoop compares with useTime: if the steps end 0.3 s later and useTime
    // is 1, the use holds on for another 0.7 s.
    useValue = 0;
}

// Drops a sustained aim too, so the next use prepares afresh; unlike HidePrepare it plays no
// CancelPrepare animation.
void AbilityObject::StopUse() {
    // An idle loop waits for the next use; stopping it would only cost a new routine.
    if (isShooting || usePending) useLoop.Stop();
    usePending = false;
    SetEffect(prepareEffect.Get(), false);
    if (Bullets::Trajectory* t = trajectory.Get()) t->Hide();
    SetEffect(useEffect.Get(), false);
    isShooting = isPreparing = prepared = false;
    prepareValue = useValue = 0;
}

void AbilityObject::ShowTrajectory(Transform& point) {
    if (Bullets::Trajectory* t = trajectory.Get()) t->Show(point, 1);
}

// Moving shootPoint changes where shots start only while shootFromSelfPoint is set; otherwise
// Muzzle returns the given point.
void AbilityObject::ReplaceShootPoint(Vector3 position) {
    if (Transform* t = shootPoint.Get()) t->SetPosition(position);
    if (engine::GameObject* e = prepareEffect.Get()) e->GetTransform().SetPosition(position);
    if (engine::GameObject* e = useEffect.Get()) e->GetTransform().SetPosition(position);
}

}  // namespace Game
