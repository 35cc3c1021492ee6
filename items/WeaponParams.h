#pragma once

#include <cstdint>

#include "combat/Damage.h"

namespace Data::Items {

// What one weapon fires; shared by shooting and melee weapons.
class WeaponParams {
public:
    virtual ~WeaponParams() = default;

    Game::Damage Damage{50.0f, Game::ElementType::Physic};
    float Cooldown = 0.8f;  // seconds between shots, or between bursts
    float PushForce = 0;
    float CriticalChance = 0;
    float Range = 300;
    int32_t BurstVolume = 1;
    float BurstScatter = 0;
    float BurstInterval = 0.1f;

    virtual float DPS() const { return Damage.Value / Cooldown * static_cast<float>(BurstVolume); }
};

}  // namespace Data::Items
