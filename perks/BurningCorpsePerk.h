#pragma once
// The ground burns for a while where the hero's victims fall.

#include "combat/Damage.h"
#include "perks/OnKillPerk.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/DotZone.h"

namespace Data::Perks {

class BurningCorpsePerk : public OnKillPerk {
public:
    float damageCoef = 0.15f;
    Game::ElementType damageElement = Game::ElementType::Fire;
    engine::TemplateOf<Game::DotZone> zonePrefab;
    float tickInterval = 0.5f;
    float duration = 3;
    float affectTimeAfter = 2;

    void OnKillAction(Game::Destroyable* dead, Game::Destroyable* killer) override;
    void OnLoaded() override;
};

}  // namespace Data::Perks
