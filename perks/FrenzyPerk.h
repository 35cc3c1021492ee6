#pragma once
// A frenzy effect on the holder while the perk is held, rebuilt at every re-initialisation.

#include "combat/ParamsManager.h"
#include "perks/BasePerk.h"
#include "perks/FrenzyEffect.h"
#include "platform/templates/TemplateRef.h"

namespace Data::Perks {

class FrenzyPerk : public BasePerk {
public:
    engine::TemplateOf<Game::FrenzyEffect> frenzyEffect;
    Game::ParamTypes type = Game::ParamTypes::Damage;
    float maxEffect = 0.4f;
    float startFrom = 0.5f;
    float startEffect = 0.1f;

    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager& manager) override;
    // The old effect stops listening with its bonus left alone (the parameters were just reset)
    // and goes; a new one takes its place.
    void ReInit(Game::ParamsManager& manager) override;
    void OnLoaded() override;

    // The first live effect this perk made on the unit, or none.
    Game::FrenzyEffect* FindEffect(Game::BaseUnit& unit) const;
};

}  // namespace Data::Perks
