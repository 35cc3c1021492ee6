/*
 * Hooks a bonus preset to the hits a unit takes.
 */
#include "items/OnTakeDamageBonusPreset.h"

#include "combat/BaseUnit.h"

namespace Data::Items {

void OnTakeDamageBonusPreset::InitUnit(Game::BaseUnit& playerUnit, const Bonus::Value&) const {
    // The captured shared pointer keeps the preset alive while the listener exists.
    auto self = std::static_pointer_cast<const OnTakeDamageBonusPreset>(Self());
    playerUnit.OnHit.AddListener(
        [self](Game::Destroyable::HitInfo& hitInfo) { self->OnTakeDamage(hitInfo); });
}

}  // namespace Data::Items
