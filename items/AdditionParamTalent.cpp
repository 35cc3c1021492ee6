/*
 * Applies a talent's levels to a unit's addition parameters. Add and Remove share one calculation
 * with opposite signs, so a removal cancels an addition only when it gets the same count.
 */
#include "items/AdditionParamTalent.h"

#include "items/TalentLevels.h"

namespace Data {

void AdditionParamTalent::Add(Game::UnitInfo& unitInfo, int count) const {
    TalentLevels::Apply(unitInfo.AdditionParamValues, firstLevel, otherLevels, count, 1.0f);
}

void AdditionParamTalent::Remove(Game::UnitInfo& unitInfo, int count) const {
    TalentLevels::Apply(unitInfo.AdditionParamValues, firstLevel, otherLevels, count, -1.0f);
}

float AdditionParamTalent::GetSummaryValue(int count, AdditionParamsType type) const {
    return TalentLevels::SummaryValue(firstLevel, otherLevels, count, type);
}

void AdditionParamTalent::CollectFaults(const std::string& at,
                                        std::vector<std::string>& faults) const {
    BaseTalent::CollectFaults(at, faults);
    // Both level lists are checked against the same parameter count, after the base talent has
    // reported its own faults.
    const int count = Game::UnitInfo::AdditionParamCount;
    TalentLevels::CollectFaults(at, "firstLevel", firstLevel, count, faults);
    TalentLevels::CollectFaults(at, "otherLevels", otherLevels, count, faults);
}

}  // namespace Data
