#pragma once
// A damage-over-time zone around the hero: whoever stands in it burns, and keeps burning for
// affectTimeAfter after leaving.

#include "combat/Damage.h"
#include "perks/BasePerk.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/DotZone.h"

namespace Data::Perks {

class DotZonePerk : public BasePerk {
public:
    float damageCoef = 0.15f;
    Game::ElementType damageElement = Game::ElementType::Physic;
    engine::TemplateOf<Game::DotZone> zonePrefab;
    float tickInterval = 0.5f;
    float affectTimeAfter = 2;

    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager&) override {}
    void ReInit(Game::ParamsManager&) override {}
    void OnLoaded() override;

protected:
    // The tick of the holder's zone: the damage per second times the coefficient, per interval.
    Game::Damage TickDamage(const Game::WeaponController& weapons) const;
};

}  // namespace Data::Perks
