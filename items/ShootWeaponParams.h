#pragma once

#include "items/WeaponParams.h"
#include "platform/core/Json.h"

namespace Data::Items {

class ShootWeaponParams : public WeaponParams {
public:
    int32_t Bullets = 1;      // projectiles per shot
    float BulletsSector = 0;  // fan angle of those projectiles
    float BulletSpeed = 1;
    int32_t Penetrating = 0;  // targets one projectile passes through
    int32_t Ricochets = 0;

    float DPS() const override {
        return Damage.Value / Cooldown * static_cast<float>(Bullets) *
               static_cast<float>(BurstVolume);
    }

    // The stored "Params" object of a weapon.
    engine::Json ToJson() const;
    // Throws StoredFormError naming the member at fault.
    static ShootWeaponParams FromJson(const engine::Json& j);
};

}  // namespace Data::Items
