/*
 * Applies a talent's parameter bonuses to a unit and takes them off again, with the level
 * arithmetic left to TalentLevels.
 */
#include "items/ParamTalent.h"

#include "items/TalentLevels.h"

namespace Data {

void ParamTalent::Add(Game::UnitInfo& unitInfo, int count) const {
    TalentLevels::Apply(unitInfo.ParamValues, firstLevel, otherLevels, count, 1.0f);
}

// The same call as Add with factor -1, so count must equal the one given to Add for the two to
// cancel out.
void ParamTalent::Remove(Game::UnitInfo& unitInfo, int count) const {
    TalentLevels::Apply(unitInfo.ParamValues, firstLevel, otherLevels, count, -1.0f);
}

float ParamTalent::GetSummaryValue(int count, Game::ParamsManager::ParamTypes type) const {
    return TalentLevels::SummaryValue(firstLevel, otherLevels, count, type);
}

void ParamTalent::CollectFaults(const std::string& at, std::vector<std::string>& faults) const {
    BaseTalent::CollectFaults(at, faults);
    TalentLevels::CollectFaults(at, "firstLevel", firstLevel, Game::ParamsManager::ParamCount,
                                faults);
    TalentLevels::CollectFaults(at, "otherLevels", otherLevels, Game::ParamsManager::ParamCount,
                                faults);
}

}  // namespace Data
