#pragma once
// Player levels from the experience banked over all battles. Past the last row the table goes on
// in steps of its last difference.

#include <optional>
#include <string>
#include <vector>

#include "core/SingletonAsset.h"
#include "profile/WalletInfo.h"

namespace Data {

struct PlayerLevelInfo {
    // Total experience for the level after this row's level: row i is reached at level i + 1
    // and holds the threshold of level i + 2.
    int ExpToLevel = 0;
    std::string Frame;  // picture name
};

class PlayerLevelsList final : public Default::SingletonAsset<PlayerLevelsList> {
public:
    using Price = PlayerInfo::WalletInfo::Price;

    std::vector<PlayerLevelInfo> levelInfos;
    std::string firstLevelFrame;
    std::vector<Price> rewards;
    Price defaultReward;

    int GetLevel(long long exp) const;
    long long ExpToLevel(int level) const;
    const std::string& GetFrame(int level) const;
    // None below level 2.
    std::optional<Price> GetReward(int level) const;
    const std::vector<Price>& GetAllRewards() const { return rewards; }

    void OnLoaded() override;
};

}  // namespace Data
