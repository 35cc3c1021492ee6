/*
 * Converts between total experience and player level, and gives the frame and reward of a level.
 * Level L is stored in row L - 2, because level 1 needs no experience.
 */
#include "items/PlayerLevelsList.h"

#include "platform/core/Resources.h"

namespace Data {

// With rows 100 and 300, 99 is level 1, 100 is level 2 and 300 is level 3; the last step of 200
// then repeats, so 500 is level 4.
int PlayerLevelsList::GetLevel(long long exp) const {
    if (exp <= 0 || levelInfos.empty()) return 1;
    const int n = static_cast<int>(levelInfos.size());
    for (int i = 0; i < n; ++i)
        if (exp < levelInfos[static_cast<size_t>(i)].ExpToLevel) return i + 1;
    if (n < 2) return n + 1;
    const long long last = levelInfos.back().ExpToLevel;
    const long long step = last - levelInfos[static_cast<size_t>(n - 2)].ExpToLevel;
    if (step <= 0) return n + 1;
    return n + 1 + static_cast<int>((exp - last) / step);
}

long long PlayerLevelsList::ExpToLevel(int level) const {
    if (level < 2 || levelInfos.empty()) return 0;
    const long long n = static_cast<long long>(levelInfos.size());
    if (level - 2 < n) return levelInfos[static_cast<size_t>(level - 2)].ExpToLevel;
    const long long last = levelInfos.back().ExpToLevel;
    const long long step = n >= 2 ? last - levelInfos[static_cast<size_t>(n - 2)].ExpToLevel : 0;
    // Matches GetLevel: with rows 100 and 300, level 4 gives 300 + 1 * 200 = 500.
    return last + (level - 1 - n) * step;
}

const std::string& PlayerLevelsList::GetFrame(int level) const {
    if (level <= 1 || levelInfos.empty()) return firstLevelFrame;
    // Levels past the table keep the last row's frame.
    size_t row = std::min(static_cast<size_t>(level - 2), levelInfos.size() - 1);
    return levelInfos[row].Frame;
}

std::optional<PlayerLevelsList::Price> PlayerLevelsList::GetReward(int level) const {
    if (level < 2) return std::nullopt;
    size_t i = static_cast<size_t>(level - 2);
    // A reward row counts only while a level row exists too; other levels get defaultReward.
    if (i < levelInfos.size() && i < rewards.size()) return rewards[i];
    return defaultReward;
}

void PlayerLevelsList::OnLoaded() {
    if (levelInfos.size() < 2)
        throw engine::ContentError(AssetName() + ": levelInfos needs at least two rows");
    // Strictly rising thresholds keep the last step above zero, which GetLevel divides by.
    for (size_t i = 1; i < levelInfos.size(); ++i)
        if (levelInfos[i].ExpToLevel <= levelInfos[i - 1].ExpToLevel)
            throw engine::ContentError(AssetName() + ": levelInfos[" + std::to_string(i) +
                                       "].ExpToLevel must be above the row before it");
}

}  // namespace Data
