#pragma once
// A set of flying shields around the holder.

#include "perks/BasePerk.h"
#include "perks/FlyingShields.h"
#include "platform/templates/TemplateRef.h"

namespace Data::Perks {

class FlyingShieldsPerk : public BasePerk {
public:
    engine::TemplateOf<Game::FlyingShields> shieldsPrefab;

    void Add(Game::ParamsManager& manager) override;
    // The set gives the perk back itself when its last shield breaks.
    void Remove(Game::ParamsManager&) override {}
    // The shields outlive re-initialisation.
    void ReInit(Game::ParamsManager&) override {}
    void OnLoaded() override;
};

}  // namespace Data::Perks
