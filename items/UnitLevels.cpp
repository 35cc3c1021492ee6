/*
 * Converts battle experience to a level and a level to the experience it needs, using one table
 * that OnLoaded requires to be strictly ascending.
 */
#include "items/UnitLevels.h"

#include "platform/core/Resources.h"

namespace Data {

int UnitLevels::GetLevel(float exp) const {
    // With rows 10 and 25, experience 9 is level 1, 10 is already level 2, and 25 passes every row
    // and gives MaxLevel, 3.
    for (size_t i = 0; i < Experience.size(); ++i)
        if (exp < Experience[i]) return static_cast<int>(i) + 1;
    return MaxLevel();
}

float UnitLevels::GetExpToLevel(int level) const {
    if (level < 2 || Experience.empty()) return 0;
    // Level 2 reads row 0; a level past the table gets the last row.
    size_t row = std::min(static_cast<size_t>(level - 2), Experience.size() - 1);
    return Experience[row];
}

void UnitLevels::OnLoaded() {
    for (size_t i = 1; i < Experience.size(); ++i)
        if (Experience[i] <= Experience[i - 1])
            throw engine::ContentError(AssetName() + ": Experience[" + std::to_string(i) +
                                       "] must be above the row before it");
    if (LevelUpPerksDrop.Count < 1)
        throw engine::ContentError(AssetName() + ": LevelUpPerksDrop.Count must be at least 1");
}

}  // namespace Data
