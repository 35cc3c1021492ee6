#pragma once
// Bullets burst out of a struck target in a ring, back along the shot first.

#include "combat/Destroyable.h"
#include "perks/OnBulletHitPerk.h"
#include "platform/templates/TemplateRef.h"

namespace Data::Perks {

class LightningShotsPerk : public OnBulletHitPerk {
public:
    engine::TemplateRef bulletBase;
    float damageCoef = 0.25f;
    Game::ElementType damageElement = Game::ElementType::Lighting;
    int32_t bulletsCount = 4;
    float bulletSpeed = 20;
    static constexpr float Range = 100;

    void OnHitAction(Game::Bullets::BulletBase& bullet, Game::Destroyable::HitInfo& hitInfo) override;
    void OnLoaded() override;
};

}  // namespace Data::Perks
