#include "items/HitBonusPreset.h"

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"

namespace Data::Items {

void HitBonusPreset::InitUnit(Game::BaseUnit& playerUnit, const Bonus::Value& data) const {
    auto* params = playerUnit.ParamsManager();
    if (!params) return;
    // The preset outlives no hero that holds it: the listener keeps it alive with the data.
    auto self = std::static_pointer_cast<const HitBonusPreset>(Self());
    params->OnBulletHit.AddListener(
        [self, data](Game::Bullets::BulletBase& bullet, Game::Destroyable::HitInfo& hitInfo) {
            self->OnHit(&bullet, hitInfo, data);
        });
}

}  // namespace Data::Items
