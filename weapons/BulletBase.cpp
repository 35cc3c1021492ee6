#include "weapons/BulletBase.h"

#include <algorithm>
#include <cmath>

#include "combat/IEffectsPool.h"
#include "combat/ParamsManager.h"
#include "items/ShootWeaponParams.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Game::Bullets {

namespace {
constexpr float Epsilon = 1e-6f;

// Turns back the part of v along the normal and keeps its length: (3, 0, -4) against (0, 0, 1) has
// a dot product of -4 and becomes (3, 0, 4).
engine::Vector3 Reflect(engine::Vector3 v, engine::Vector3 normal) {
    const engine::Vector3 n = normal.Normalized();
    return v - n * (2 * engine::Vector3::Dot(v, n));
}
}  // namespace

BulletBase::BulletBase() {
    hittedTargets.reserve(8);
    // A shot fired from inside a crowd (a jumper's landing ring) sweeps many bodies at once.
    castHits.reserve(32);
    entries.reserve(32);
}

// A pooled bullet has to get its Tick from outside; ticking it here as well would move it twice a
// frame.
void BulletBase::Update() {
    if (!pooled) Tick(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
}

// A negative timer is switched off. Flight runs on game time but the trail on unscaled time, so a
// trail still goes away while the game is slowed or paused.
void BulletBase::Tick(float deltaTime, float realDeltaTime) {
    if (!isActive) return;
    if (isAlive) {
        Step(deltaTime);
        if (isAlive && hideTimer >= 0) {
            hideTimer -= deltaTime;
            if (hideTimer <= 0) Hide();
        }
        return;
    }
    if (trailHideTimer >= 0) {
        trailHideTimer -= realDeltaTime;
        if (trailHideTimer <= 0) HideTrail();
    }
}

int BulletBase::SenderTeam() const {
    const Destroyable* sender = params.Sender.Get();
    return sender ? sender->Team() : 0;
}

bool BulletBase::HasHit(const Destroyable* target) const {
    for (const auto& h : hittedTargets)
        if (h.Get() == target) return true;
    return false;
}

void BulletBase::Place(engine::Vector3 position, engine::Vector3 direction) {
    engine::Transform& t = GetTransform();
    t.SetPosition(position);
    if (direction.SqrMagnitude() > Epsilon) {
        t.SetRotation(engine::Quaternion::LookRotation(direction));
        facing = direction;
    }
}

void BulletBase::ShowExplosion() {
    if (explosion) IEffectsPool::Current().Show(explosion, GetTransform().Position());
}

void BulletBase::Launch(const BulletParams& bulletParams) {
    params = bulletParams;
    hideTimer = -1;
    trailHideTimer = -1;
    isActive = isAlive = true;
    hittedTargets.clear();
    if (BulletTrail* t = trail.Get()) t->Hide();

    Place(params.StartPosition, params.Velocity);
    // Kept for the flight, so the bullet still knows its side when the sender is gone.
    team = SenderTeam();

    // Catches what stands right at the muzzle; when the bullet is spent here, its body is not
    // switched on.
    CheckStepHit(params.Velocity.Normalized() * MuzzleSweep);
    if (!isAlive) return;

    hideTimer = MaxFlightTime;
    if (BulletTrail* t = trail.Get()) t->Show();
    GetGameObject().SetActive(true);
    if (engine::GameObject* body = bulletBody.Get()) body->SetActive(true);
}

void BulletBase::Step(float deltaTime) {
    engine::Transform& t = GetTransform();
    if (std::abs(stopForce) > Epsilon) {
        // A bullet that has slowed to a halt is spent; it never turns round.
        params.Speed = std::max(0.0f, params.Speed - stopForce * deltaTime * deltaTime);
        params.Velocity = params.Velocity.Normalized() * params.Speed;
        if (params.Speed <= 0) {
            Hide();
            return;
        }
    }
    // An active target steers the bullet and keeps gravity out; once it goes inactive, the bullet
    // keeps its last velocity and gravity applies again.
    Destroyable* target = params.Target.Get();
    if (target && target->GetGameObject().ActiveInHierarchy()) {
        params.Velocity = (target->Center() - t.Position()).Normalized() * params.Speed;
    } else if (std::abs(gravityForce) > Epsilon) {
        params.Velocity.y -= gravityForce * deltaTime * deltaTime;
    }

    const engine::Vector3 step = params.Velocity * deltaTime;
    CheckStepHit(step);
    if (!isAlive) return;
    // A bounce has already moved the bullet off the wall along its new velocity; the old step
    // would carry it through the wall.
    if (!bounced) {
        t.SetPosition(t.Position() + step);
        // Turning costs more than the rest of a straight bullet's step: only when it has turned.
        if (params.Velocity != facing && params.Velocity.SqrMagnitude() > Epsilon) {
            t.SetRotation(engine::Quaternion::LookRotation(params.Velocity));
            facing = params.Velocity;
        }
    }
    engine::Vector3 p = t.Position();
    if (std::abs(gravityForce) > Epsilon && p.y <= 0) {
        // The floor stops a falling bullet as a wall would.
        Hit(nullptr, {p.x, 0, p.z}, engine::Vector3::Up());
        if (!isAlive) return;
        p = t.Position();
    }
    // Measured straight from the start, not along the path, so a bullet bounced back towards its
    // start regains range.
    if (engine::Vector3::Distance(p, params.StartPosition) > params.Range) Hide();
}

void BulletBase::CheckStepHit(engine::Vector3 moveVector) {
    bounced = false;
    const float length = moveVector.Magnitude();
    const engine::Vector3 direction =
        length > Epsilon ? moveVector / length : GetTransform().Forward();
    HitChecker::SphereCastAll(GetTransform().Position(), bulletSize, direction, length, castHits);
    HitChecker::GetTargets(castHits, team, nullptr, entries);
    for (size_t i = 0; i < entries.size() && isAlive && !bounced; ++i) {
        const HitChecker::HitInfo entry = entries[i];
        // A target destroyed by an earlier hit of this step is no wall to stop on.
        if (entry.Target.RawUnchecked() && !entry.Target.Get()) continue;
        Hit(entry.Target.Get(), entry.Point, entry.Normal);
    }
}

void BulletBase::Hit(Destroyable* target, engine::Vector3 point, engine::Vector3 normal) {
    if (!isAlive) return;
    GetTransform().SetPosition(point);

    if (!target) {
        if (params.Ricochets > 0) {
            hittedTargets.clear();
            params.Velocity = Reflect(params.Velocity, normal);
            Place(point + params.Velocity * 0.1f, params.Velocity);
            --params.Ricochets;
            bounced = true;
            return;
        }
        ShowExplosion();
        Hide();
        return;
    }

    if (HasHit(target)) return;
    const bool passes = params.Penetrating > 0;
    if (passes) --params.Penetrating;

    const bool critical = engine::Random::Value() < params.CriticalChance;
    const float damage = critical ? params.Damage.Value * 2 : params.Damage.Value;
    Destroyable::HitInfo hitInfo(target, damage, params.Sender.Get(), critical,
                                 params.WeaponParams.get(), params.Velocity, params.PushForce);
    if (!params.WeaponParams) hitInfo.Element = params.Damage.Element;
    hitInfo.Source = Destroyable::HitSource::Range;
    engine::Handle<Destroyable> victim(target);
    target->Hit(hitInfo);
    hittedTargets.push_back(victim);
    // Taken before the listeners run, as they are: one that stops the bullet must not keep
    // this hit from the shooter's perks.
    const engine::Handle<ParamsManager> relay = hitRelay;
    OnHit.Invoke(*this, hitInfo);
    if (ParamsManager* pm = relay.Get()) pm->BulletHitReceiver(*this, hitInfo);
    // Hidden only now: hiding drops the hit listeners, and the last hit must reach them too.
    if (!passes && isAlive) {
        ShowExplosion();
        Hide();
    }
}

void BulletBase::Hide() {
    if (!isAlive) return;
    isAlive = false;
    hideTimer = -1;
    if (engine::GameObject* body = bulletBody.Get()) body->SetActive(false);
    OnHide.Invoke(*this);
    if (ParamsManager* relay = hitRelay.Get()) relay->BulletHideReceiver(*this);
    hitRelay.Reset();
    OnHide.RemoveAllListeners();
    OnHit.RemoveAllListeners();
    const BulletTrail* t = trail.Get();
    // Never below 0: a negative trail time would keep the copy taken from the pool for good.
    trailHideTimer = std::max(0.0f, t ? 2 * t->Time() : 2.0f);
}

// On a bullet already hidden, Hide does nothing and HideTrail still cuts the trail short.
void BulletBase::InstantHide() {
    Hide();
    HideTrail();
}

void BulletBase::HideTrail() {
    trailHideTimer = -1;
    if (BulletTrail* t = trail.Get()) t->Hide();
    GetGameObject().SetActive(false);
    isActive = false;
}

}  // namespace Game::Bullets
