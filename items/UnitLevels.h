#pragma once
// The hero's levels inside one battle.

#include <vector>

#include "core/SingletonAsset.h"
#include "items/PerksDropParams.h"

namespace Data {

class UnitLevels final : public Default::SingletonAsset<UnitLevels> {
public:
    // Row i: battle experience for level i + 2, ascending.
    std::vector<float> Experience;
    PerksDropParams LevelUpPerksDrop;

    int MaxLevel() const { return static_cast<int>(Experience.size()) + 1; }
    int GetLevel(float exp) const;
    float GetExpToLevel(int level) const;

    void OnLoaded() override;
};

}  // namespace Data
