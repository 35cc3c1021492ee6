/*
 * Follows a map from room to room: which room and enemies are drawn, when a battle counts as won,
 * and how the hero moves on. Init enters the room after the given progress, SpawnEnemies starts
 * its battle, and once the last enemy is dead and spawning is over the success is shown 1.3 s
 * later and the next room is entered. The portal is a second way to the next room, and both must
 * not advance the map twice. Small maps are built in code, often with a single room or preset, so
 * that the random draw has one possible result. A room change takes several frames, so tests call
 * Settle before looking at the new room.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "run_map/IRoomsTutorial.h"
#include "run_map/tests/MapTestWorld.h"

namespace Game::testing {
namespace {

class MapFlowTest : public MapWorldTest {};

TEST_F(MapFlowTest, ProgressPutsTheHeroIntoTheNextRoomAndAFinishedMapReplaysItsLast) {
    // Progress counts cleared rooms, so the hero enters progress plus one, held between 1 and 10.
    // Progress 3 gives room 4 and -4 gives room 1, while 10 and 25 stay at room 10.
    struct Case {
        int progress, room;
    } cases[] = {{0, 1}, {-4, 1}, {3, 4}, {9, 10}, {10, 10}, {25, 10}};
    Room& a = MakeRoom("A");
    Room& b = MakeRoom("B");
    for (const Case& c : cases) {
        MapInfo& map = MakeMap({Range("first", 1, 5, {Pull({&a})}), Range("second", 6, 10, {Pull({&b})})});
        map.Init(c.progress);
        EXPECT_EQ(map.RoomNum(), c.room) << "progress " << c.progress;
        ASSERT_NE(map.CurrentRange(), nullptr) << "progress " << c.progress;
        // Rooms 1 to 5 can only draw A and rooms 6 to 10 only B, so the room object shows which
        // range was used.
        EXPECT_EQ(map.CurrentRoom(), c.room <= 5 ? &a : &b);
        EXPECT_TRUE(map.CurrentRoom()->GetGameObject().ActiveSelf());
        EXPECT_FALSE(map.Finished());
        // Each case builds a map of its own, so the old one is destroyed at once instead of at the
        // end of a frame.
        engine::DestroyImmediate(map.GetGameObject());
    }
}

TEST_F(MapFlowTest, TheHeroArrivesAtTheStartOnTheMeshAndTheRoomChangeIsRaised) {
    Room& a = MakeRoom("A");
    Room& b = MakeRoom("B");
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a, &b})})});
    std::vector<Room*> arrivals;
    map.OnRoomChange.AddListener([&](Room* r, EnemiesPreset*) { arrivals.push_back(r); });
    map.Init(0);
    // Init has entered the first room by the time it returns, while NextRoom needs Settle to
    // finish.
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_TRUE(map.CurrentRoom()->HasNavMesh());
    const engine::Vector3 hero = Hero().Position(), start = map.StartPoint();
    EXPECT_LT(std::hypot(hero.x - start.x, hero.z - start.z), 0.5f);
    Room* first = map.CurrentRoom();
    map.NextRoom();
    EXPECT_TRUE(map.RoomLoading());
    map.NextRoom();  // dropped: a change is running
    Settle();
    EXPECT_FALSE(map.RoomLoading());
    EXPECT_EQ(map.RoomNum(), 2);
    // Two calls to NextRoom led to one arrival and to room 2, not 3.
    ASSERT_EQ(arrivals.size(), 2u);
    // The first room is on the rolled list, so with two rooms in the pull the second draw must
    // give the other one.
    EXPECT_NE(map.CurrentRoom(), first);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_NEAR(Hero().Position().x, map.StartPoint().x, 0.5f);
}

TEST_F(MapFlowTest, ANewRangeEmptiesTheRolledLists) {
    Room& a = MakeRoom("A");
    Room& b = MakeRoom("B");
    auto preset = Preset({});
    MapInfo& map = MakeMap({Range("first", 1, 5, {Pull({&a, &b}, {preset})}),
                            Range("second", 6, 10, {Pull({&a, &b}, {preset})})});
    // Progress 4 enters room 5, the last of the first range, so the next change crosses into the
    // second.
    map.Init(4);  // room 5
    map.SpawnEnemies();
    EXPECT_EQ(map.RolledRooms().size(), 1u);
    EXPECT_EQ(map.RolledEnemies().size(), 1u);
    Seconds(1.5);  // the empty room's success moves on to room 6
    Settle();
    ASSERT_EQ(map.RoomNum(), 6);
    // The one entry is room 6 itself, noted after the lists were emptied. The enemies list is
    // still empty because no battle has been started in room 6.
    EXPECT_EQ(map.RolledRooms().size(), 1u) << "the room of range 1-5 may come again";
    EXPECT_TRUE(map.RolledEnemies().empty());
}

TEST_F(MapFlowTest, PullsAreDrawnByTheirNumberOfRooms) {
    // A fixed seed gives the same 4000 draws on every run, so the check below does not fail by
    // chance.
    engine::Random::Seed(7);
    Room& a = MakeRoom("A");
    Room& b = MakeRoom("B");
    Room& c = MakeRoom("C");
    Room& d = MakeRoom("D");
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a, &b, &c}), Pull({&d})})});
    std::map<Room*, int> drawn;
    const RoomInfo& range = map.rooms.front();
    for (int i = 0; i < 4000; ++i) {
        ++drawn[map.GetRoom(range)];
        // Emptied by the fifth failed draw; here simply start each draw afresh.
        const_cast<std::vector<engine::Handle<Room>>&>(map.RolledRooms()).clear();
    }
    const int first = drawn[&a] + drawn[&b] + drawn[&c];
    // A pull's weight is its number of rooms, 3 against 1, so about 3000 draws fall to the first
    // pull and 1000 to the second. Giving both pulls the same weight would bring the ratio to 1.
    EXPECT_NEAR(static_cast<double>(first) / drawn[&d], 3.0, 0.3);
    EXPECT_EQ(drawn[nullptr], 0);
}

TEST_F(MapFlowTest, AfterFiveFailedDrawsTheRolledListsAreEmptied) {
    Room& a = MakeRoom("A");
    auto preset = Preset({});
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a}, {preset})})});
    map.Init(0);
    map.SpawnEnemies();
    ASSERT_EQ(map.RolledEnemies().size(), 1u);
    // The only room is rolled: five draws fail, the lists empty, the sixth finds it again.
    EXPECT_EQ(map.GetRoom(map.rooms.front()), &a);
    // The enemies list is emptied together with the rooms list, although it was the room that
    // could not be drawn.
    EXPECT_TRUE(map.RolledEnemies().empty());
}

// Says that the tutorial step is running for as long as it is the current one; the test ends the
// step by taking it away.
struct TutorialRooms : IRoomsTutorial {
    RoomInfo range;
    bool IsRoomsTutorialStep() const override { return true; }
    const RoomInfo* RoomsTutorialRange() const override { return &range; }
};

TEST_F(MapFlowTest, TheRoomsTutorialPlaysInItsOwnRangeWithoutCountingRooms) {
    Room& a = MakeRoom("A");
    Room& t = MakeRoom("T");
    TutorialRooms tutorial;
    tutorial.range = Range("tutorial", 1, 1, {Pull({&t})});
    IRoomsTutorial::SetCurrent(&tutorial);
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a})})});
    map.Init(0);
    EXPECT_EQ(map.CurrentRoom(), &t);
    EXPECT_EQ(map.RoomNum(), 0) << "the tutorial's rooms are not the map's";
    // From here on the map draws from its own ranges. Its count was still 0, so the next change
    // enters room 1.
    IRoomsTutorial::SetCurrent(nullptr);
    Settle();
    map.NextRoom();
    Settle();
    EXPECT_EQ(map.CurrentRoom(), &a);
    EXPECT_EQ(map.RoomNum(), 1);
}

TEST_F(MapFlowTest, TheHeroIsPutBackAtTheStartOnTheMenu) {
    Room& a = MakeRoom("A");
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a})})});
    map.Init(0);
    Hero().SetPosition(map.Center() + engine::Vector3{2, 0, 3});
    Hero().SetRotation(engine::Quaternion::Euler(0, 123, 0));
    // The position and the turn are both put back: the hero was moved off the start and turned by
    // 123 degrees, and must end at the start facing 0.
    map.ResetPlayerPosition();
    EXPECT_NEAR(Hero().Position().z, map.StartPoint().z, 0.5f);
    EXPECT_NEAR(Hero().EulerAngles().y, 0.0f, 1e-3);
}

TEST_F(MapFlowTest, ARangeWithoutUsableRoomsGivesNone) {
    RoomInfo empty = Range("empty", 1, 3, {Pull({})});
    MapInfo& map = MakeMap({empty});
    // A pull without rooms gives null instead of failing, so callers of GetRoom have to expect it.
    EXPECT_EQ(map.GetRoom(map.rooms.front()), nullptr);
    map.Init(0);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "has no room to draw"));
    map.SpawnEnemies();  // no room entered: no battle, no crash
    // An entered room without enemies counts as won, but with no room entered there must be no
    // success at all.
    EXPECT_EQ(GameOvers(), 0);
}

TEST_F(MapFlowTest, AClearedBossNeverReturnsAFailedOneDoes) {
    Room& a = MakeRoom("A");
    Room& b = MakeRoom("B");
    // The second argument of Enemy marks the template as a boss, which is what makes the map treat
    // this preset differently from the plain one.
    auto boss = Preset({{{0, 0, 0.5f}, Enemy("Boss", true)}});
    auto plain = Preset({{{0, 0, 0.5f}, Enemy("Grunt")}});
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a, &b}, {boss})})});
    map.Init(0);
    map.SpawnEnemies();
    ASSERT_EQ(map.Enemies(), boss);
    ASSERT_EQ(started.size(), 1u);
    // Lost: the retry of the room draws the boss again.
    EXPECT_TRUE(map.UsedBosses().empty());
    map.SpawnEnemies();
    EXPECT_EQ(map.Enemies(), boss);
    // Cleared: gone for the rest of the scene, even in a later range.
    KillTargets();
    EXPECT_TRUE(map.BattleEnding());
    ASSERT_EQ(map.UsedBosses().size(), 1u);
    // With a plain preset beside the boss, the draw has something else to return, and none of the
    // six draws may give the boss.
    map.rooms.front().RoomsPull.front().EnemiesPull.push_back(plain);
    for (int i = 0; i < 6; ++i) EXPECT_NE(map.GetEnemies(map.rooms.front().RoomsPull.front()), boss);
    map.rooms.front().RoomsPull.front().EnemiesPull = {boss};
    // With only a used boss in the pull the result is null. Used bosses are kept apart from the
    // rolled lists, so emptying those does not bring one back.
    EXPECT_EQ(map.GetEnemies(map.rooms.front().RoomsPull.front()), nullptr);
}

TEST_F(MapFlowTest, TheBattleEndsOnlyWhenTheRoomIsEmptyAndSpawningIsOver) {
    Room& a = MakeRoom("A");
    auto waves = std::make_shared<EnemiesWavesPreset>();
    waves->Enemies = {{{0, 0, 0.5f}, Enemy("Grunt")}};
    // One enemy stands in the room from the start and a second comes with the wave after 5 s, so
    // the room is empty once before the battle is over.
    waves->Waves = {{5, Preset({{{0.5f, 0, 0.5f}, Enemy("Grunt")}})}};
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a}, {waves})})});
    map.Init(0);
    map.SpawnEnemies();
    int killed = 0;
    map.OnEnemiesKilled.AddListener([&] { ++killed; });
    ASSERT_EQ(info->PlayerTargets.size(), 1u);
    KillTargets();  // the wave is still to come
    EXPECT_EQ(killed, 0);
    EXPECT_FALSE(map.BattleEnding());
    // 5.1 s goes past the wave's 5 s. Spawning is now over, but the new enemy is alive, which is
    // the other half of the condition.
    Seconds(5.1);
    ASSERT_TRUE(map.Spawner()->SpawnEnd());
    ASSERT_EQ(info->PlayerTargets.size(), 1u);
    EXPECT_FALSE(map.BattleEnding()) << "the wave's enemy lives";
    KillTargets();
    // The event is raised once for the whole battle; the first time the room was empty does not
    // count.
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(map.BattleEnding());
    // 1.3 s of real time, frozen game time or not.
    engine::Time::PushFreeze();
    // 1.2 s is still short of the delay, and the 0.2 s after it makes 1.4 s. Game time stands
    // still all the while, so a delay counted in game time would not end here.
    Seconds(1.2);
    EXPECT_EQ(GameOvers(), 0);
    Seconds(0.2);
    EXPECT_EQ(GameOvers(), 1);
    engine::Time::PopFreeze();
    Settle();
    EXPECT_EQ(map.RoomNum(), 2);
}

TEST_F(MapFlowTest, ALastWaveThatPlacesNobodyAfterTheRoomWasEmptiedEndsTheBattle) {
    Room& a = MakeRoom("A");
    auto waves = std::make_shared<EnemiesWavesPreset>();
    waves->Enemies = {{{0, 0, 0.5f}, Enemy("Grunt")}};
    // One wave has a preset without enemies and the other has no preset at all, so neither puts a
    // unit into the room.
    waves->Waves = {{3, Preset({})}, {4, nullptr}};
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a}, {waves})})});
    map.Init(0);
    map.SpawnEnemies();
    ASSERT_EQ(info->PlayerTargets.size(), 1u);
    KillTargets();  // waves pending: nothing yet
    EXPECT_FALSE(map.BattleEnding());
    // No enemy dies after this point, so no kill can end the battle. The end of spawning has to
    // look at the empty room itself, or the hero would be stuck here.
    Seconds(4.1);  // the wave without a preset is skipped and counts as placed
    EXPECT_TRUE(map.Spawner()->SpawnEnd());
    EXPECT_TRUE(map.BattleEnding());
    Seconds(1.4);
    EXPECT_EQ(GameOvers(), 1);
}

TEST_F(MapFlowTest, AfterTheLastRoomTheMapIsFinishedWithNoSecondGameOverAndNoBattle) {
    Room& a = MakeRoom("A");
    Room& b = MakeRoom("B");
    MapInfo& map = MakeMap({Range("all", 1, 2, {Pull({&a, &b}, {Preset({})})})});
    map.Init(1);  // room 2, the last
    // For a success the room itself is recorded, for leaving the one before it: 2 and 1 in room 2.
    EXPECT_EQ(map.ProgressToRecord(true), 2);
    EXPECT_EQ(map.ProgressToRecord(false), 1);
    map.SpawnEnemies();  // empty: success at once
    Seconds(1.4);
    EXPECT_EQ(GameOvers(), 1);
    // Long enough for another 1.3 s delay to run out, had the map started one more battle or
    // success.
    Seconds(3);
    EXPECT_EQ(GameOvers(), 1) << "no second game-over past the last room";
    EXPECT_TRUE(map.Finished());
    ASSERT_NE(map.CurrentRange(), nullptr) << "the last range is kept";
    // Leaving now gives 2 where it gave 1 before, because the last room has been cleared and there
    // is no later room to stand in.
    EXPECT_EQ(map.ProgressToRecord(false), 2);
    map.SpawnEnemies();
    Seconds(1.4);
    EXPECT_EQ(GameOvers(), 1) << "a finished map offers no battle";
}

TEST_F(MapFlowTest, SuccessRecordsTheClearedRoomAndLeavingTheOneBefore) {
    Room& a = MakeRoom("A");
    Room& b = MakeRoom("B");
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a, &b}, {Preset({})})})});
    int recordedAtGameOver = -1;
    // Asks the map for its progress while the window is being shown, which is before the success
    // moves the hero on. Asking after the wait could already give the next room's number.
    struct Recording : RunTests::WindowsRecorder {
        MapInfo* map = nullptr;
        int* recorded = nullptr;
        void ShowGameOver(bool s) override {
            WindowsRecorder::ShowGameOver(s);
            *recorded = map->ProgressToRecord(true);
        }
    } recording;
    recording.map = &map;
    recording.recorded = &recordedAtGameOver;
    IBattleWindows::SetCurrent(&recording);
    map.Init(2);  // room 3
    map.SpawnEnemies();
    Seconds(1.4);
    EXPECT_EQ(recordedAtGameOver, 3) << "the cleared room itself";
    Settle();
    ASSERT_EQ(map.RoomNum(), 4);
    EXPECT_EQ(map.ProgressToRecord(false), 3) << "quitting in room 4 keeps room 3";

    // The portal opens at the last kill: a hero walking in before the success is shown is in
    // room 5 by then, but room 4 is what was cleared, and the map moves it on only once.
    map.SpawnEnemies();
    // The preset has no enemies, so the battle is ending as soon as it starts and the 1.3 s delay
    // is running when the hero goes through the portal.
    ASSERT_TRUE(map.BattleEnding());
    map.NextRoom();
    Settle();
    ASSERT_EQ(map.RoomNum(), 5);
    Seconds(1.4);
    EXPECT_EQ(recordedAtGameOver, 4) << "not the room entered by the portal";
    Settle();
    // Still 5 and not 6: the success finds that the cleared room has been left and does not move
    // the map again.
    EXPECT_EQ(map.RoomNum(), 5);
    EXPECT_EQ(map.ProgressToRecord(false), 4);
}

TEST_F(MapFlowTest, StopSpawningKeepsTheWavesOutOfTheHangar) {
    Room& a = MakeRoom("A");
    auto waves = std::make_shared<EnemiesWavesPreset>();
    const engine::TemplateRef grunt = Enemy("Grunt");
    // The wave is due after 2 s and the test waits 3 s, so only StopSpawning can have kept it
    // away.
    waves->Waves = {{2, Preset({{{0, 0, 0.5f}, grunt}})}};
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a}, {waves})})});
    map.Init(0);
    map.SpawnEnemies();
    map.StopSpawning();
    Seconds(3);
    EXPECT_TRUE(started.empty());
    // Null means that the pool holds no list for this template, so no unit was taken and then
    // hidden.
    EXPECT_EQ(EnemiesController::Instance()->Instances(grunt), nullptr) << "none even made";
}

TEST_F(MapFlowTest, APortalOpensWithTheNextStageAndAMissingOneOnlyLogs) {
    Room& a = MakeRoom("A");
    MapInfo& map = MakeMap({Range("all", 1, 10, {Pull({&a})})});
    map.Init(0);
    map.SpawnReward();  // no reward: straight to the portal, which this map lacks
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "has no portal to open"));

    // A background with a portal for small rooms.
    engine::GameObject& bg = engine::GameObject::Create("Walls");
    engine::GameObject& wallGo = engine::GameObject::Create("ExitWall", &bg.GetTransform());
    auto& wall = wallGo.AddComponent<engine::BoxCollider>();
    engine::GameObject& portalGo = engine::GameObject::Create("Portal", &bg.GetTransform());
    auto& portal = portalGo.AddComponent<NextRoomPortal>();
    portal.wall = &wall;
    portal.normalPortal = &engine::GameObject::Create("Normal", &portalGo.GetTransform());
    portal.bossPortal = &engine::GameObject::Create("Boss", &portalGo.GetTransform());
    auto& label = engine::GameObject::Create("Label", &portalGo.GetTransform()).AddComponent<engine::ui::Text>();
    portal.textMesh = &label;
    map.backGrounds.push_back({SizeType::Small, SizeType::Small, {}, &bg});
    // Placing the background also takes the portal from it, closed and with the exit wall still
    // solid.
    map.PlaceBackGround(a);
    ASSERT_EQ(map.Portal(), &portal);
    EXPECT_FALSE(portal.IsOpen());
    EXPECT_TRUE(wall.Enabled());
    EXPECT_NEAR(bg.GetTransform().Position().x, a.CenterPosition().x, 1e-4);
    int shown = 0;
    map.OnPortalShow.AddListener([&] { ++shown; });
    map.ShowPortal();
    EXPECT_EQ(shown, 1);
    // Opening the portal switches off the wall's collider, which frees the way, and shows the
    // normal portal because the next room has no boss.
    EXPECT_TRUE(portal.IsOpen());
    EXPECT_FALSE(wall.Enabled());
    EXPECT_TRUE(portal.normalPortal->ActiveSelf());
    EXPECT_FALSE(portal.bossPortal->ActiveSelf());
    // The table's "Stage {0}", upper-cased, with the next room's number.
    EXPECT_EQ(label.GetText(), "STAGE 2");

    // Only the hero's own collider (layer 8) takes it on, once.
    engine::GameObject& stranger = engine::GameObject::Create("Stranger");
    // The stranger is on the hero's layer but is not part of the hero, so the layer alone must not
    // be enough to move the map on.
    stranger.SetLayer(NextRoomPortal::kHeroLayer);
    portal.OnTriggerEnter(stranger.AddComponent<engine::BoxCollider>());
    EXPECT_EQ(map.RoomNum(), 1);
    // This body is a child of the hero's transform and on his layer, so it meets both conditions.
    engine::GameObject& body = engine::GameObject::Create("Body", &Hero());
    body.SetLayer(NextRoomPortal::kHeroLayer);
    auto& heroCollider = body.AddComponent<engine::BoxCollider>();
    int changes = 0;
    map.OnRoomChange.AddListener([&](Room*, EnemiesPreset*) { ++changes; });
    portal.OnTriggerEnter(heroCollider);
    // The second contact comes while the first change is still running. It must not count, or the
    // hero would skip a room.
    portal.OnTriggerEnter(heroCollider);
    Settle();
    EXPECT_EQ(map.RoomNum(), 2);
    EXPECT_EQ(changes, 1) << "the pieces that vanish with a room hear the change";
}

TEST_F(MapFlowTest, ThePortalToABossRoomIsTheBossPortalAndTheLastOneIsTheExit) {
    Room& a = MakeRoom("A");
    Room& b = MakeRoom("B");
    auto boss = Preset({{{0, 0, 0.5f}, Enemy("Boss", true)}});
    // Room 2 has one pull with one preset, the boss, so the map can tell while still in room 1
    // that a boss comes next.
    MapInfo& map = MakeMap({Range("all", 1, 1, {Pull({&a})}), Range("boss", 2, 2, {Pull({&b}, {boss})})});
    engine::GameObject& portalGo = engine::GameObject::Create("Portal");
    auto& portal = portalGo.AddComponent<NextRoomPortal>();
    portal.normalPortal = &engine::GameObject::Create("Normal", &portalGo.GetTransform());
    portal.bossPortal = &engine::GameObject::Create("Boss", &portalGo.GetTransform());
    auto& label = engine::GameObject::Create("Label", &portalGo.GetTransform()).AddComponent<engine::ui::Text>();
    portal.textMesh = &label;
    // The portal object serves as the background itself and Init places it with the room. It has
    // no wall set, so opening must also work without one.
    map.backGrounds.push_back({SizeType::Small, SizeType::Small, {}, &portalGo});
    map.Init(0);
    map.ShowPortal();
    EXPECT_TRUE(portal.bossPortal->ActiveSelf());
    EXPECT_FALSE(portal.normalPortal->ActiveSelf());
    // Room 2 is the last, so there is no next stage to name: the label says Exit, and the boss
    // portal shown before has to be switched off again.
    map.SetRoom(2);
    map.ShowPortal();
    EXPECT_EQ(label.GetText(), "Exit");
    EXPECT_FALSE(portal.bossPortal->ActiveSelf());
}

}  // namespace
}  // namespace Game::testing
