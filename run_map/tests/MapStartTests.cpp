/*
 * Starts a run the way the game does and checks the state it leaves behind. MapStart::Begin turns
 * a map name into a start that hands out a hero and a map, and Play then begins the fight. The run
 * state behind info is shared with the base fixture, so targets and activity are read there, while
 * room number, start point and portal come from the map. Begin has to succeed before anything else
 * is asked of the start.
 */
#include <cmath>

#include "combat/PlayerUnit.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsSystem.h"
#include "run_map/MapInfo.h"
#include "run_map/MapStart.h"
#include "run_map/MapTypes.h"
#include "run_map/tests/RunFixture.h"

namespace RunTests {

class MapStartTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        Game::RegisterRunMapTypes();
        engine::Navigation::ClearCache();
        engine::PhysicsSystem::Install(*engine);
    }
    void TearDown() override {
        // The run ends while the base fixture's windows and camera shaker are still installed;
        // RunTest::TearDown unhooks them.
        Game::MapStart::End();
        RunTest::TearDown();
    }
};

TEST_F(MapStartTest, TheStartPutsAHeroFromTheProfileIntoTheRoomAfterTheProgressAndPlayFights) {
    Game::MapStart* start =
        Game::MapStart::Begin("map_outskirts", [] { return engine::Vector3{}; });
    ASSERT_NE(start, nullptr);
    Game::PlayerUnit* hero = start->Hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(info->PlayerUnit(), hero) << "the run state is the hero's";
    Game::MapInfo* map = start->Map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->RoomNum(), 1) << "no profile: progress 0";
    Seconds(0.5);
    const engine::Vector3 at = hero->GetTransform().Position(), s = map->StartPoint();
    // Only x and z are compared, so the hero's height over the floor has no say in the result.
    EXPECT_LT(std::hypot(at.x - s.x, at.z - s.z), 1.0f);
    EXPECT_TRUE(info->PlayerTargets.empty());
    start->Play();
    EXPECT_TRUE(info->IsActive());
    EXPECT_FALSE(info->PlayerTargets.empty());
}

TEST_F(MapStartTest, TheStartWiresThePickupsAndTheRewardToTheMapsRoomEvents) {
    Game::MapStart* start =
        Game::MapStart::Begin("map_outskirts", [] { return engine::Vector3{}; });
    ASSERT_NE(start, nullptr);
    Game::MapInfo* map = start->Map();
    Seconds(0.5);
    start->Play();
    Seconds(2.5);  // the enemies have fallen in
    ASSERT_FALSE(info->PlayerTargets.empty());
    const engine::Vector3 far = map->Center() + engine::Vector3{4, 0, 4};
    Game::CollectableObject* sphere = drops.controller->Drop("HealthSphere", far);
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(map->Portal(), nullptr);
    // A copy, because a kill by the hero takes the victim out of PlayerTargets while the loop is
    // still running.
    std::vector<engine::Handle<Game::Destroyable>> targets = info->PlayerTargets;
    for (const auto& t : targets)
        if (Game::Destroyable* d = t.Get()) Kill(*d, start->Hero());
    EXPECT_TRUE(sphere->Flying()) << "the last kill pulls the pick-ups to the hero";
    EXPECT_TRUE(map->Portal()->IsOpen()) << "and offers the reward: no chest here, the portal";

    // This sphere comes after the last kill's pull, so that pull can't be what empties the active
    // list.
    drops.controller->Drop("HealthSphere", far);
    Seconds(2);
    ASSERT_EQ(map->RoomNum(), 2);
    EXPECT_TRUE(drops.controller->Active().empty()) << "the room change collected the rest";
}

TEST_F(MapStartTest, AMapWithoutAChapterStartsNothing) {
    // Callers must check for null: an unknown map name is reported through the result and the log,
    // not by an exception.
    EXPECT_EQ(Game::MapStart::Begin("map_nowhere", nullptr), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "map map_nowhere has no chapter to build"));
}

}  // namespace RunTests
