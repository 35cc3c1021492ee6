#pragma once

#include "items/BaseTalent.h"

namespace Data {

// Adds to the unit's parameters (damage, speed, ...).
class ParamTalent : public BaseTalent {
public:
    std::vector<Game::ParamValue> firstLevel;
    std::vector<Game::ParamValue> otherLevels;

    void Add(Game::UnitInfo& unitInfo, int count) const override;
    void Remove(Game::UnitInfo& unitInfo, int count) const override;
    // The total bonus of that parameter at level `count`, for descriptions.
    float GetSummaryValue(int count, Game::ParamsManager::ParamTypes type) const;

    void CollectFaults(const std::string& at, std::vector<std::string>& faults) const override;
};

}  // namespace Data
