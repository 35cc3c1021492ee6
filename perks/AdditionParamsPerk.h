#pragma once
// Raises one addition value of the hero's run record (health, experience bonus, heals...).

#include "combat/UnitInfo.h"
#include "perks/BasePerk.h"

namespace Data::Perks {

class AdditionParamsPerk : public BasePerk {
public:
    Game::AdditionParamsType paramType = Game::AdditionParamsType::Health;
    float value = 0;

    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager& manager) override;
    // The hero gets a fresh record at every run and every showing of the hangar: the value goes
    // into the new record, once per copy held. A resurrection keeps the record, which keeps it.
    void ReInit(Game::ParamsManager& manager) override;

private:
    void Apply(Game::PlayerUnit& unit, float delta) const;
};

}  // namespace Data::Perks
