/*
 * Checks the progression tables: player levels from experience, with frames and rewards, unit
 * levels in battle, and skins. The first tests fill small tables in code to pin the boundaries and
 * what lies past the last row. The last one loads the authored tables through their shared
 * instances, which needs the types registered first, and checks that they cover the first thirty
 * levels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "items/PlayerLevelsList.h"
#include "items/Skins.h"
#include "items/UnitLevels.h"
#include "platform/core/Log.h"
#include "platform/templates/Assets.h"

namespace Data {
namespace {

using M = PlayerInfo::WalletInfo::MoneyType;
using Price = PlayerInfo::WalletInfo::Price;

// Rows and rewards are counted separately, so a test can have more levels than rewards. Reward i
// is 100 * (i + 1) soft money, which makes its index readable from the amount.
PlayerLevelsList Table(std::vector<int> thresholds, size_t rewardCount) {
    PlayerLevelsList t;
    for (size_t i = 0; i < thresholds.size(); ++i)
        t.levelInfos.push_back({thresholds[i], "frame" + std::to_string(i)});
    for (size_t i = 0; i < rewardCount; ++i)
        t.rewards.push_back({M::Soft, static_cast<int>(100 * (i + 1))});
    t.defaultReward = {M::Hard, 5};
    t.firstLevelFrame = "first";
    return t;
}

TEST(PlayerLevelsTest, LevelsAtAndAroundEveryBoundaryAndPastTheLastRow) {
    // Past the last row the last step repeats: 450 - 250 = 200, so level 5 starts at 650 and level
    // 6 at 850. 10450 lies 50 such steps past 450, giving 4 + 50 = 54.
    PlayerLevelsList t = Table({100, 250, 450}, 3);
    struct Case {
        long long exp;
        int level;
    } cases[] = {{-5, 1},  {0, 1},   {99, 1},  {100, 2}, {249, 2}, {250, 3},   {449, 3},
                 {450, 4}, {649, 4}, {650, 5}, {849, 5}, {850, 6}, {10450, 54}};
    for (const auto& c : cases) EXPECT_EQ(t.GetLevel(c.exp), c.level) << c.exp;
    long long expected[] = {0, 100, 250, 450, 650, 850};
    for (int level = 1; level <= 6; ++level) EXPECT_EQ(t.ExpToLevel(level), expected[level - 1]);
    // The two functions must be inverse at each threshold, far into the extrapolated levels as
    // well.
    for (int level = 1; level <= 60; ++level) EXPECT_EQ(t.GetLevel(t.ExpToLevel(level)), level);
    // A flat last step stops extrapolation.
    EXPECT_EQ(Table({100, 100}, 0).GetLevel(5000), 3);
}

TEST(PlayerLevelsTest, FramesAndRewards) {
    PlayerLevelsList t = Table({100, 250, 450, 700, 1000}, 3);
    // Level 1 has no row of its own; level n reads row n - 2, and levels past the end keep the
    // last frame.
    EXPECT_EQ(t.GetFrame(1), "first");
    EXPECT_EQ(t.GetFrame(2), "frame0");
    EXPECT_EQ(t.GetFrame(50), "frame4");
    EXPECT_FALSE(t.GetReward(1).has_value());
    EXPECT_EQ(t.GetReward(2), Price(M::Soft, 100));
    EXPECT_EQ(t.GetReward(4), Price(M::Soft, 300));
    // Level 6 would be reward index 4, past the three listed, so the default applies.
    EXPECT_EQ(t.GetReward(6), Price(M::Hard, 5));
    EXPECT_EQ(t.GetReward(90), Price(M::Hard, 5));
}

TEST(UnitLevelsTest, BattleLevelsAndThresholds) {
    UnitLevels u;
    u.Experience = {10, 30, 60};
    // Three thresholds separate four levels. Unlike player levels these do not extrapolate: more
    // experience stays at 4, and asking for level 9 gives the last threshold.
    EXPECT_EQ(u.MaxLevel(), 4);
    struct Case {
        float exp;
        int level;
    } cases[] = {{0, 1}, {9.9f, 1}, {10, 2}, {59.9f, 3}, {60, 4}, {1e6f, 4}};
    for (const auto& c : cases) EXPECT_EQ(u.GetLevel(c.exp), c.level) << c.exp;
    EXPECT_EQ(u.GetExpToLevel(1), 0);
    EXPECT_EQ(u.GetExpToLevel(3), 30);
    EXPECT_EQ(u.GetExpToLevel(9), 60);
}

TEST(SkinsTest, LookupAndDefault) {
    Skins s;
    s.skins = {{"A", "m/a", {{"Hand", Items::Item::ItemType::Weapon}}}, {"B", "m/b", {}}};
    EXPECT_EQ(s.DefaultSkin()->Name, "A");  // empty id: the first
    s.defaultSkinId = "B";
    EXPECT_EQ(s.DefaultSkin()->Name, "B");
    EXPECT_EQ(s.Get("C"), nullptr);
}

TEST(ProgressionContentTest, AuthoredTablesLoadAndReachLevelThirty) {
    RegisterProgressionTypes();
    // Drops tables cached earlier in the binary, so the instances below are loaded anew.
    engine::Assets::ClearCache();
    PlayerLevelsList* levels = PlayerLevelsList::Instance();
    ASSERT_NE(levels, nullptr);
    // Level 1 needs no row, so 29 rows reach level 30 from authored values; the next check alone
    // would also pass by extrapolation.
    EXPECT_GE(levels->levelInfos.size(), 29u);
    EXPECT_EQ(levels->GetLevel(levels->ExpToLevel(30)), 30);
    for (int level = 2; level <= 30; ++level) EXPECT_TRUE(levels->GetReward(level).has_value());
    ASSERT_NE(UnitLevels::Instance(), nullptr);
    EXPECT_GT(UnitLevels::Instance()->MaxLevel(), 5);
    ASSERT_NE(Skins::Instance(), nullptr);
    const Skin* skin = Skins::Instance()->DefaultSkin();
    ASSERT_NE(skin, nullptr);
    bool weapon = false, armor = false, backpack = false;
    // The slots may come in any order, so each kind is noted as it is seen and all three are
    // required at the end.
    for (const auto& slot : skin->Slots) {
        weapon |= slot.Type == Items::Item::ItemType::Weapon;
        armor |= slot.Type == Items::Item::ItemType::Armor;
        backpack |= slot.Type == Items::Item::ItemType::Backpack;
    }
    EXPECT_TRUE(weapon && armor && backpack);
}

}  // namespace
}  // namespace Data
