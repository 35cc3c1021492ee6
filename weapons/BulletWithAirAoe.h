#pragma once
// A bullet that also scorches everything near its path while it flies, each target at most once
// per hitDelay.

#include <utility>
#include <vector>

#include "weapons/BulletBase.h"

namespace Game::Bullets {

class BulletWithAirAoe : public BulletBase {
public:
    SF_TYPE_NAME()

    float damageCoef = 1;
    float hitRadius = 1;
    float hitDelay = 0.5f;
    // Target and the seconds until it can be scorched again. Not cleared at launch: a target
    // scorched by the last shot of this copy waits out its delay.
    std::vector<std::pair<engine::Handle<Destroyable>, float>> hittedTargets;

    BulletWithAirAoe();
    void Step(float deltaTime) override;

private:
    bool Waiting(const Destroyable* target) const;
    std::vector<Destroyable*> nearby;
};

}  // namespace Game::Bullets
