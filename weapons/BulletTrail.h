#pragma once
// The streak behind a bullet: a trail drawer and any particles under it.

#include <vector>

#include "platform/animation/ParticleSystem.h"
#include "platform/animation/TrailRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"

namespace Game::Bullets {

class BulletTrail : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    engine::Handle<engine::TrailRenderer> trailRenderer;
    float trailTime = 2;

    // How long the streak takes to fade.
    float Time() const;
    void Show();
    void Hide();

protected:
    void Awake() override;

private:
    void FindParticles();
    // Found once: a hide per bullet must not walk the tree into a fresh list.
    std::vector<engine::Handle<engine::ParticleSystem>> particles;
    bool particlesFound = false;
};

}  // namespace Game::Bullets
