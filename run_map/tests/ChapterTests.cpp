/*
 * Holds the shipped chapter to its content check, then builds it and plays it from the first room
 * to the fifteenth. Each pass of the walk checks the range, the room's state and the hero's place,
 * wins the battle and waits for the move to the next room, so a failure in one room upsets those
 * after it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/templates/Assets.h"
#include "run_map/MapContentCheck.h"
#include "run_map/MapLayout.h"
#include "run_map/tests/MapTestWorld.h"

namespace Game::testing {
namespace {

class ChapterTest : public MapWorldTest {};

TEST_F(ChapterTest, TheShippedChapterPassesItsCheck) {
    std::vector<std::string> faults = CheckMapContent();
    for (const auto& f : faults) ADD_FAILURE() << f;
}

TEST_F(ChapterTest, TheFirstChapterIsBuiltApartAndWalkedToItsEnd) {
    auto layout = engine::Assets::Load<MapLayout>(MapLayout::ContentPath("map_outskirts"));
    ASSERT_TRUE(layout);
    MapInfo* map = layout->Build();
    ASSERT_NE(map, nullptr);
    std::vector<Room*> rooms = engine::FindObjectsOfType<Room>(true);
    ASSERT_EQ(rooms.size(), 15u);
    std::set<int> places;
    // The rooms are told apart by whole x positions alone, so two rooms sharing one would shrink
    // the set.
    for (Room* r : rooms) places.insert(static_cast<int>(r->GetTransform().Position().x));
    EXPECT_EQ(places.size(), 15u) << "every room in a place of its own";

    map->Init(0);
    std::set<Room*> seen;
    for (int n = 1; n <= 15; ++n) {
        Seconds(0.5);
        ASSERT_EQ(map->RoomNum(), n);
        Room* room = map->CurrentRoom();
        ASSERT_NE(room, nullptr);
        seen.insert(room);
        const RoomInfo* range = map->CurrentRange();
        if (n <= 6) {
            EXPECT_EQ(range->Name, "Outskirts");
            EXPECT_TRUE(room->LengthSize == SizeType::Small || room->LengthSize == SizeType::Medium);
        } else if (n <= 14) {
            EXPECT_EQ(range->Name, "Old town");
            EXPECT_TRUE(room->LengthSize == SizeType::Medium || room->LengthSize == SizeType::Large);
        } else {
            EXPECT_EQ(range->Name, "Warden");
        }
        // Only this room is on, dressed, with its walls and a closed portal around it.
        int active = 0;
        for (Room* r : rooms) active += r->GetGameObject().ActiveSelf();
        EXPECT_EQ(active, 1) << "room " << n;
        EXPECT_TRUE(room->HasNavMesh());
        ASSERT_NE(map->Portal(), nullptr) << "room " << n;
        EXPECT_FALSE(map->Portal()->IsOpen());
        EXPECT_GT(room->GetTransform().Find("Blocks")->GetChild(0)->ChildCount(), 0) << "dressed";
        const engine::Vector3 hero = Hero().Position(), start = room->StartPosition();
        EXPECT_LT(std::hypot(hero.x - start.x, hero.z - start.z), 1.0f);
        // The battle: the hero shoots each group down as it comes, so the room is won once its
        // waves are out.
        map->SpawnEnemies();
        // Waves come by game time, so killing and waiting alternate for at most 40 seconds. The
        // count of game-overs stands at n - 1 when the battle starts and reaches n once it is won.
        for (int s = 0; s < 40 && !map->BattleEnding() && GameOvers() < n; ++s) {
            KillTargets();
            Seconds(1);
        }
        // Lets the battle's end delay run out before the game-over is counted.
        Seconds(1.4);
        EXPECT_EQ(GameOvers(), n);
        if (n < 15) Seconds(0.5);
    }
    EXPECT_TRUE(map->Finished());
    EXPECT_EQ(map->ProgressToRecord(false), 15);
    // A room may be drawn more than once, so fewer than fifteen different ones are accepted.
    EXPECT_GE(seen.size(), 10u);
}

}  // namespace
}  // namespace Game::testing
