/*
 * Shows and hides a bullet's streak, wiping the drawer both times so that a reused bullet starts
 * without the line of its last flight.
 */
#include "weapons/BulletTrail.h"

#include "platform/scene/GameObject.h"

namespace Game::Bullets {

float BulletTrail::Time() const {
    if (engine::TrailRenderer* drawer = trailRenderer.Get()) return drawer->time;
    return trailTime;
}

void BulletTrail::Awake() {
    FindParticles();
}

// Hide calls this as well as Awake, so the list is ready whichever comes first. The flag, not an
// empty list, marks the search as done, so a trail without particles is not searched again.
void BulletTrail::FindParticles() {
    if (particlesFound) return;
    particlesFound = true;
    for (engine::ParticleSystem* p : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        particles.emplace_back(p);
}

void BulletTrail::Show() {
    if (engine::TrailRenderer* drawer = trailRenderer.Get()) drawer->Clear();
    GetGameObject().SetActive(true);
}

void BulletTrail::Hide() {
    FindParticles();
    if (engine::TrailRenderer* drawer = trailRenderer.Get()) drawer->Clear();
    for (const auto& handle : particles)
        if (engine::ParticleSystem* p = handle.Get()) {
            // Child systems have their own entries in the list, so the call need not be passed
            // down.
            p->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
            p->Clear(false);
        }
    GetGameObject().SetActive(false);
}

}  // namespace Game::Bullets
