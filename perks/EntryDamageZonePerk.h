#pragma once
// A zone around the hero that strikes each enemy once as it comes in.

#include "combat/Damage.h"
#include "perks/BasePerk.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/EntryDamageZone.h"

namespace Data::Perks {

class EntryDamageZonePerk : public BasePerk {
public:
    float damageCoef = 0.15f;
    Game::ElementType damageElement = Game::ElementType::Physic;
    engine::TemplateOf<Game::EntryDamageZone> zonePrefab;

    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager&) override {}
    void ReInit(Game::ParamsManager&) override {}
    void OnLoaded() override;
};

}  // namespace Data::Perks
