#pragma once
// A damage zone around the hero, its strength fixed by the hero's damage per second when taken.

#include "combat/Damage.h"
#include "perks/BasePerk.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/DamageZone.h"

namespace Data::Perks {

class DamageZonePerk : public BasePerk {
public:
    float damageCoef = 0.15f;
    Game::ElementType damageElement = Game::ElementType::Physic;
    engine::TemplateOf<Game::DamageZone> zonePrefab;
    float tickInterval = 0.5f;

    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager&) override {}
    // The zone outlives re-initialisation.
    void ReInit(Game::ParamsManager&) override {}
    void OnLoaded() override;
};

}  // namespace Data::Perks
