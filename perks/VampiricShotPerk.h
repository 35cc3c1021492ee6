#pragma once
// Every hit heals the shooter by a share of the damage it did.

#include "combat/Destroyable.h"
#include "perks/OnBulletHitPerk.h"
#include "platform/templates/TemplateRef.h"

namespace Data::Perks {

class VampiricShotPerk : public OnBulletHitPerk {
public:
    float healValue = 0.05f;
    engine::TemplateRef hitEffectPrefab;
    engine::TemplateRef healEffectPrefab;

    void OnHitAction(Game::Bullets::BulletBase& bullet, Game::Destroyable::HitInfo& hitInfo) override;
};

}  // namespace Data::Perks
