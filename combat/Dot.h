#pragma once

#include "combat/Buff.h"
#include "combat/Damage.h"

namespace Game {

// Damage over time: one tick of baseDamage x stacks every tickInterval seconds.
class Dot : public Buff {
public:
    Dot(const Damage& damage, float tickInterval, std::shared_ptr<const BuffPreset> preset,
        Destroyable* owner, Destroyable* sender, float time);

    void Start() override;
    void Update(float deltaTime) override;

protected:
    float tickTimer = 0;
    float tickInterval = 0;
    Damage baseDamage;
};

}  // namespace Game
