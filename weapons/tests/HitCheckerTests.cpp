/*
 * Checks how shots and aiming find what lies in their way: a sector cast round a point, raw
 * sphere-cast hits turned into ordered entries, and the aim line along the ground. Units and walls
 * stand at hand-picked spots, so the expected results follow from their positions and sizes. The
 * fixture syncs transforms after each placement, which lets a cast see the new colliders without
 * running a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "weapons/HitChecker.h"
#include "weapons/tests/WeaponFixture.h"

namespace WeaponTests {

TEST_F(WeaponTest, SectorCastKeepsTargetsWithinTheHalfAngleAndNotOfTheTeam) {
    // Units round the origin at 2 units, every 45 degrees from +x; one of them on team 0.
    std::vector<Destroyable*> ring;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * engine::Mathf::PI / 4;
        // Seen from the origin, a radius of 0.5 at distance 2 covers about 14.5 degrees to either
        // side. The unit at 90 degrees thus begins near 75.5, well outside the 50 degree case, so
        // the expected lists hold whether centres or edges are measured.
        ring.push_back(&Enemy({2 * std::cos(a), 0, 2 * std::sin(a)}, 100, i == 1 ? 0 : 1));
    }
    Enemy({5, 0, 0});  // beyond the distance
    struct Case {
        float halfAngleDeg;
        std::vector<int> expected;  // ring indices
    };
    const Case cases[] = {
        {10, {0}},
        {50, {0, 7}},       // 1 is of the caster's team
        {95, {0, 2, 6, 7}},
        {180, {0, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        std::vector<Destroyable*> got = HitChecker::SectorCast(
            {0, 0, 0}, 0, 2.6f, {1, 0, 0}, c.halfAngleDeg * engine::Mathf::Deg2Rad);
        std::vector<Destroyable*> want;
        for (int i : c.expected) want.push_back(ring[static_cast<size_t>(i)]);
        // The order of the cast is not under test, so both lists are sorted by address before
        // comparing.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.halfAngleDeg;
    }
}

TEST_F(WeaponTest, SweepEntriesTurnTeammatesAndListedTargetsIntoObstacles) {
    Enemy({2, 0, 0}, 100, 0, false, "Mate");
    BaseUnit& foe = Enemy({4, 0, 0});
    BaseUnit& listedFoe = Enemy({6, 0, 0});
    // Centred at 8.5 and 1 wide, the wall has its near face at x = 8, inside the sweep of 10.
    Wall({8.5f, 0, 0}, {1, 2, 4});
    std::vector<engine::RaycastHit> hits;
    HitChecker::SphereCastAll({0, 0, 0}, 0.05f, {1, 0, 0}, 10, hits);
    std::vector<Destroyable*> listed{&listedFoe};
    std::vector<HitChecker::HitInfo> entries;
    HitChecker::GetTargets(hits, 0, &listed, entries);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_FALSE(entries[0].Target);  // the team-mate stops a shot as a wall does
    EXPECT_EQ(entries[1].Target.Get(), &foe);
    EXPECT_FALSE(entries[2].Target);  // already listed
    EXPECT_FALSE(entries[3].Target);  // the wall
    // The sweep grew the list from 1 to 2, so passing the same list to the next sweep keeps a
    // target from being hit twice.
    EXPECT_EQ(listed.size(), 2u);
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].Point.x, entries[i].Point.x);
}

}  // namespace WeaponTests

#include "weapons/Trajectory.h"

namespace WeaponTests {

TEST_F(WeaponTest, AimLineRunsOnTheGroundToTheFirstWallOrTheRange) {
    engine::GameObject& muzzle = engine::GameObject::Create("Muzzle");
    muzzle.GetTransform().SetPosition({0, 1.2f, 0});
    engine::GameObject& aim = engine::GameObject::Create("Aim");
    auto& line = aim.AddComponent<engine::LineRenderer>();
    auto& trajectory = aim.AddComponent<Trajectory>();
    trajectory.line = &line;
    trajectory.Show(muzzle.GetTransform(), 12);
    EXPECT_NEAR(trajectory.secondPoint.z, 12, 1e-4f);
    EXPECT_FLOAT_EQ(trajectory.firstPoint.y, 0);
    Enemy({0, 0, 3});  // units do not stop the line
    Wall({0, 0, 6}, {4, 2, 1});
    // The line is worked out again as frames run, so one frame is needed to notice the wall.
    Run(1);
    // The near face is at 6 - 0.5 = 5.5. The wall's top is at y = 1, below the muzzle at 1.2, so
    // only a line cast lower than the muzzle meets it.
    EXPECT_NEAR(trajectory.secondPoint.z, 5.5f, 0.01f);
    EXPECT_EQ(line.PositionCount(), 2);
    trajectory.Hide();
    EXPECT_FALSE(line.Enabled());
}

}  // namespace WeaponTests
