#pragma once

#include "combat/Buff.h"

namespace Game {

// Heal over time: heals healValue every tickInterval seconds; each stack adds the base heal.
class Hot : public Buff {
public:
    Hot(float healValue, float tickInterval, std::shared_ptr<const BuffPreset> preset,
        Destroyable* owner, Destroyable* sender, float time);

    void Start() override;
    void Update(float deltaTime) override;
    void AddStack(float time, int count) override;

    float HealValue() const { return healValue; }

protected:
    float tickTimer = 0;
    float tickInterval = 0;
    float healValue = 0;
    float baseHealValue = 0;
};

}  // namespace Game
