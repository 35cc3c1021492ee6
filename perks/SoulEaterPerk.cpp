#include "perks/SoulEaterPerk.h"

#include <algorithm>
#include <cmath>

#include "combat/Alive.h"
#include "perks/PerkEffects.h"

namespace Data::Perks {

void SoulEaterPerk::OnKillAction(Game::Destroyable* dead, Game::Destroyable* killer) {
    auto* victim = dynamic_cast<Game::Alive*>(dead);
    auto* eater = dynamic_cast<Game::Alive*>(killer);
    if (!victim || !eater) return;
    // Rounded to the nearest whole number, halves to even, and never below 1.
    const float heal = std::max(std::nearbyint(victim->Health.Max() * healValue), 1.0f);
    eater->Heal(heal, eater, false);
    PerkEffects::ShowAt(killEffectPrefab, victim->GetTransform().Position());
    PerkEffects::ShowOn(healEffectPrefab, *eater);
}

}  // namespace Data::Perks
