#pragma once
// A hit may jump on to nearby enemies, weaker at each jump, never to one it has struck.

#include "combat/Destroyable.h"
#include "perks/OnBulletHitPerk.h"
#include "platform/templates/TemplateRef.h"

namespace Data::Perks {

class ChainDamagePerk : public OnBulletHitPerk {
public:
    float chance = 0.3f;
    float damageCoef = 0.5f;
    Game::ElementType elementType = Game::ElementType::Lighting;
    float dampingCoef = 0.2f;
    float range = 4;
    engine::TemplateRef effect;

    void OnHitAction(Game::Bullets::BulletBase& bullet, Game::Destroyable::HitInfo& hitInfo) override;
    void OnLoaded() override;
};

}  // namespace Data::Perks
