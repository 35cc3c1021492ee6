#pragma once
// A pooled bullet. It flies in straight steps (homing, slowing or falling when asked), sweeps a
// small sphere along each step, damages what it meets, passes through a few targets, bounces off
// a few walls, and stops after its range or five seconds. Its pool (BulletsController) steps it
// every frame, also while it is hidden and only fading, so its countdowns never need a timer.

#include <vector>

#include "combat/Destroyable.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/BulletParams.h"
#include "weapons/BulletTrail.h"
#include "weapons/HitChecker.h"

namespace Game {
class ParamsManager;
}

namespace Game::Bullets {

class BulletsController;

class BulletBase : public engine::Behaviour {
public:
    SF_TYPE_NAME()
    using BulletParams = Bullets::BulletParams;

    // Seconds a launched bullet flies at most.
    static constexpr float MaxFlightTime = 5;
    // The sweep at launch, so a target touching the muzzle is hit at once.
    static constexpr float MuzzleSweep = 0.15f;

    // After each damaging hit.
    engine::Event<BulletBase&, Destroyable::HitInfo&> OnHit;
    // When the bullet stops flying; listeners are dropped right after.
    engine::Event<BulletBase&> OnHide;

    engine::TemplateRef explosion;
    engine::Handle<BulletTrail> trail;
    engine::Handle<engine::GameObject> bulletBody;
    float bulletSize = 0.05f;
    float gravityForce = 0;
    float stopForce = 0;
    BulletParams params;
    // Targets this bullet has damaged (emptied by a ricochet).
    std::vector<engine::Handle<Destroyable>> hittedTargets;
    // The parameter manager that hears this shot's hits after OnHit (its perks act on them);
    // none for most shots. A slot rather than a listener: hooking every shot of a hero with hit
    // perks onto OnHit would copy the listener lists at each shot.
    engine::Handle<ParamsManager> hitRelay;

    BulletBase();

    // The per-frame step while flying.
    virtual void Step(float deltaTime);
    virtual void Hide();
    // Hide and fade at once.
    virtual void InstantHide();
    virtual void Launch(const BulletParams& bulletParams);
    virtual void Hit(Destroyable* target, engine::Vector3 point, engine::Vector3 normal);

    void HideTrail();
    void CheckStepHit(engine::Vector3 moveVector);

    // Taken from the pool: flying or fading.
    bool IsActive() const { return isActive; }
    // Flying.
    bool IsAlive() const { return isAlive; }
    int Team() const { return team; }

    // One frame: the flight step while alive, and the countdowns to the timed hide (game time)
    // and to the end of the fade (real time).
    void Tick(float deltaTime, float realDeltaTime);

protected:
    void Update() override;
    void ShowExplosion();
    void Place(engine::Vector3 position, engine::Vector3 direction);
    int SenderTeam() const;
    bool HasHit(const Destroyable* target) const;

    bool isActive = false;
    bool isAlive = false;
    int team = 0;
    // Seconds to the timed hide; negative when none is pending.
    float hideTimer = -1;
    // Real seconds to the end of the fade; negative when none is pending.
    float trailHideTimer = -1;
    // The velocity the bullet was last turned to face.
    engine::Vector3 facing{};
    // Set by a bounce, so the sweep of that step goes no further.
    bool bounced = false;

private:
    friend class BulletsController;
    // Kept per bullet: a hit may set off anything (kills, perks) that runs other queries.
    std::vector<engine::RaycastHit> castHits;
    std::vector<HitChecker::HitInfo> entries;
    // The pool steps its bullets; a bullet made outside it steps itself.
    bool pooled = false;
};

}  // namespace Game::Bullets
