#pragma once
// A parameter-buff zone around the unit: what stands in it (of the other teams) gets the values,
// and keeps them for affectTimeAfter after leaving.

#include <vector>

#include "combat/ParamsManager.h"
#include "perks/BasePerk.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/ParamBuffZone.h"

namespace Data::Perks {

class UnitParamZonePerk : public BasePerk {
public:
    std::vector<Game::ParamValue> paramValues;
    engine::TemplateOf<Game::ParamBuffZone> zonePrefab;
    float affectTimeAfter = 2;

    void Add(Game::ParamsManager& manager) override;
    void Remove(Game::ParamsManager&) override {}
    void ReInit(Game::ParamsManager&) override {}
    void OnLoaded() override;
};

}  // namespace Data::Perks
