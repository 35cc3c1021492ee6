#pragma once

#include "items/BaseTalent.h"

namespace Data {

// Adds to the hero's additional parameters (extra health, money and experience bonuses, ...).
class AdditionParamTalent : public BaseTalent {
public:
    using AdditionParamValue = Game::UnitInfo::AdditionParamValue;
    using AdditionParamsType = Game::UnitInfo::AdditionParamsType;

    std::vector<AdditionParamValue> firstLevel;
    std::vector<AdditionParamValue> otherLevels;

    void Add(Game::UnitInfo& unitInfo, int count) const override;
    void Remove(Game::UnitInfo& unitInfo, int count) const override;
    float GetSummaryValue(int count, AdditionParamsType type) const;

    void CollectFaults(const std::string& at, std::vector<std::string>& faults) const override;
};

}  // namespace Data
