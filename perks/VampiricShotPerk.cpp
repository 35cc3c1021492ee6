/*
 * Heals the sender of a bullet hit and shows effects on both sides; nothing happens unless both
 * are Alive.
 */
#include "perks/VampiricShotPerk.h"

#include <algorithm>

#include "combat/Alive.h"
#include "perks/PerkEffects.h"

namespace Data::Perks {

void VampiricShotPerk::OnHitAction(Game::Bullets::BulletBase&,
                                   Game::Destroyable::HitInfo& hitInfo) {
    auto* sender = dynamic_cast<Game::Alive*>(hitInfo.Sender.Get());
    auto* target = dynamic_cast<Game::Alive*>(hitInfo.Target.Get());
    if (!sender || !target) return;
    // At healValue 0.05 a hit of 40 heals 2, while a hit of 4 would give 0.2 and is raised to 1.
    sender->Heal(std::max(hitInfo.Damage * healValue, 1.0f), sender, false);
    PerkEffects::ShowAt(hitEffectPrefab, target->GetTransform().Position());
    PerkEffects::ShowOn(healEffectPrefab, *sender);
}

}  // namespace Data::Perks
