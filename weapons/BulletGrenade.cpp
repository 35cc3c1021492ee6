/*
 * Flies a grenade along a computed arc and sets it off on landing. Launch does the whole setup
 * itself, without the base launch, and fixes the flight time. Step places the grenade by the time
 * flown and, once that is up, calls Explode, which drops the zone, hits the targets around and
 * ends in Hide. The drop light follows the same course, from Launch through Step to Hide.
 */
#include "weapons/BulletGrenade.h"

#include <cmath>

#include "combat/IEffectsPool.h"
#include "items/ShootWeaponParams.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Templates.h"
#include "weapons/DotZone.h"

namespace Game::Bullets {

BulletGrenade::BulletGrenade() {
    blast.reserve(16);
}

void BulletGrenade::Launch(const BulletParams& bulletParams) {
    params = bulletParams;
    currentTime = 0;
    // The arc height counts as extra distance: 9 units with a height of 1 and a speed of 5 take (9
    // + 1) / 5 = 2 seconds.
    const float distance = engine::Vector3::Distance(params.EndPosition, params.StartPosition);
    // A grenade thrown without speed lands at once rather than hanging in the air for ever.
    endTime = params.Speed > 1e-6f ? (distance + throwHeight) / params.Speed : 0;
    // Landing ends the flight, so no timed hide is pending, and a fade left from the last use is
    // called off.
    hideTimer = -1;
    trailHideTimer = -1;
    isActive = isAlive = true;
    hittedTargets.clear();
    team = SenderTeam();
    GetTransform().SetPosition(params.StartPosition);
    if (engine::GameObject* body = bulletBody.Get()) {
        body->GetTransform().SetRotation(engine::Quaternion::Euler(engine::Random::Range(0.0f, 360.0f),
                                                                   engine::Random::Range(0.0f, 360.0f),
                                                                   engine::Random::Range(0.0f, 360.0f)));
    }
    angularVelocity = {static_cast<float>(engine::Random::Range(-90, 90)),
                       static_cast<float>(engine::Random::Range(-90, 90)),
                       static_cast<float>(engine::Random::Range(-90, 90))};
    if (BulletTrail* t = trail.Get()) t->Show();
    GetGameObject().SetActive(true);
    if (GrenadeDropLight* light = dropLight.Get())
        light->Show(params.EndPosition, explosionRadius, true);
    if (engine::GameObject* body = bulletBody.Get()) body->SetActive(true);
}

// The sine adds nothing at either end and the full throwHeight at t = 0.5: from y 0 to y 2 with a
// height of 1, the middle is at 1 + 1 = 2.
engine::Vector3 BulletGrenade::ArcPoint(float t) const {
    engine::Vector3 p = engine::Vector3::LerpUnclamped(params.StartPosition, params.EndPosition, t);
    p.y += throwHeight * std::sin(engine::Mathf::PI * t);
    return p;
}

void BulletGrenade::Step(float deltaTime) {
    currentTime += deltaTime;
    if (engine::GameObject* body = bulletBody.Get()) body->GetTransform().Rotate(angularVelocity * deltaTime);
    // An endTime of 0 is caught here on the first step, before the division below.
    if (currentTime >= endTime) {
        // Explode takes its centre from the transform, so the exact landing point must be set
        // first.
        GetTransform().SetPosition(params.EndPosition);
        Explode();
        // Explode can return before its own Hide, so the light is put out here too.
        if (GrenadeDropLight* light = dropLight.Get()) light->Hide();
        return;
    }
    const float t = currentTime / endTime;
    GetTransform().SetPosition(ArcPoint(t));
    if (GrenadeDropLight* light = dropLight.Get()) light->SetProgress(t);
}

void BulletGrenade::Explode() {
    hideTimer = -1;
    const engine::Vector3 here = GetTransform().Position();
    if (zone) {
        Zone& z = engine::Instantiate(zone, here, engine::Quaternion::Identity());
        Destroyable* sender = params.Sender.Get();
        // The zone gets a share of the shot: 50 damage gives 50 * 0.2 = 10 per tick.
        if (auto* dot = dynamic_cast<DotZone*>(&z))
            dot->Init(here, sender, zoneTime, ZoneBuffTime, params.Damage * ZoneDamageShare,
                      ZoneTickInterval);
        else
            z.Init(here, sender, zoneTime);
    }
    if (params.Damage.Value > 0) {
        blast.clear();
        HitChecker::SphereCast(here, team, explosionRadius, blast);
        // One draw for the whole blast: a critical doubles every target's share.
        const bool critical = engine::Random::Value() < params.CriticalChance;
        // Each target takes the full amount, with no falloff towards the edge of the radius.
        const float damage = critical ? params.Damage.Value * 2 : params.Damage.Value;
        for (Destroyable* target : blast) {
            Destroyable::HitInfo hitInfo(target, damage, params.Sender.Get(), critical,
                                         params.WeaponParams.get(), params.Velocity,
                                         params.PushForce);
            if (!params.WeaponParams) hitInfo.Element = params.Damage.Element;
            hitInfo.Source = Destroyable::HitSource::Range;
            target->Hit(hitInfo);
        }
    }
    // A hit may set off code that has already stopped this grenade; then the effect and the second
    // Hide are skipped.
    if (!isAlive) return;
    GetTransform().SetPosition(here);
    ShowExplosion();
    Hide();
}

// The pool also calls this on a scene change, so a grenade stopped in mid-air leaves no light on.
void BulletGrenade::Hide() {
    BulletBase::Hide();
    if (GrenadeDropLight* light = dropLight.Get()) light->Hide();
}

}  // namespace Game::Bullets
