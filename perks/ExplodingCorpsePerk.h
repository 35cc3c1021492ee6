#pragma once
// The hero's victims explode, striking what stands around them.

#include "combat/Damage.h"
#include "perks/OnKillPerk.h"
#include "platform/templates/TemplateRef.h"

namespace Data::Perks {

class ExplodingCorpsePerk : public OnKillPerk {
public:
    engine::TemplateRef effectPrefab;
    float explosionRadius = 2;
    float damageCoef = 1;
    Game::ElementType damageElement = Game::ElementType::Fire;

    void OnKillAction(Game::Destroyable* dead, Game::Destroyable* killer) override;
};

}  // namespace Data::Perks
