#pragma once
// Every hit bursts: the target and everything of the other teams around it take a share of it.

#include "combat/Destroyable.h"
#include "perks/OnBulletHitPerk.h"
#include "platform/templates/TemplateRef.h"

namespace Data::Perks {

class ExplosiveShotsPerk : public OnBulletHitPerk {
public:
    engine::TemplateRef effectPrefab;
    float explosionRadius = 1.5f;
    float damageCoef = 0.25f;
    Game::ElementType damageElement = Game::ElementType::Fire;

    void OnHitAction(Game::Bullets::BulletBase& bullet, Game::Destroyable::HitInfo& hitInfo) override;
};

}  // namespace Data::Perks
