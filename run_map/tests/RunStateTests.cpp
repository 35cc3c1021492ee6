// The run state: the roster, kill rewards, the ends of a battle and the hero's deaths.

#include <stdexcept>

#include "run_map/tests/RunFixture.h"

namespace RunTests {

// The hero's team 0 is there first; A then brings team 2 and B team 1, while C joins the existing
// team 2. That gives the order 0, 2, 1, and the targets keep the spawn order a, b, c across teams.
TEST_F(RunTest, TheRosterKeepsTeamsInTheOrderFirstSeenAndTheHerosTargets) {
    BaseEnemy* a = SpawnWith(Enemy("A", {{"team", 2}}), 0);
    BaseEnemy* b = SpawnWith(Enemy("B", {{"team", 1}}), 0);
    BaseEnemy* c = SpawnWith(Enemy("C", {{"team", 2}}), 0);
    // Spawning has already registered the enemy through the pool's init event, so this call is the
    // duplicate.
    info->AddEnemy(a);  // a second registration changes nothing
    std::vector<int> order;
    for (const auto& t : info->Teams()) order.push_back(t.Index);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1})) << "not sorted by team number";
    EXPECT_EQ(Members(2), 2u);
    EXPECT_EQ(info->FindTeam(0)->Members.front().Get(), hero);
    ASSERT_EQ(info->PlayerTargets.size(), 3u);
    EXPECT_EQ(info->PlayerTargets[0].Get(), a);
    EXPECT_EQ(info->PlayerTargets[1].Get(), b);
    EXPECT_EQ(info->PlayerTargets[2].Get(), c);
    EXPECT_EQ(info->PlayerUnit(), hero);
    EXPECT_EQ(info->PlayerTeam(), 0);
    EXPECT_FALSE(info->MapExists()) << "a bare battle";
    PlaceMap();
    EXPECT_TRUE(info->MapExists());
    RemoveMap();
    EXPECT_FALSE(info->MapExists());
}

TEST_F(RunTest, KillRewardsByCase) {
    // The first four fields after the name set up a kill, with money and experience as the
    // expected results. An empty factor means a map without a room.
    struct Case {
        const char* name;
        float dropMoney;
        std::optional<float> factor;
        bool bySelf;
        int money;
        float experience;
        float bonus = 0;
        bool withMap = true;
    };
    // Money is cut, not rounded: 3 with a bonus of 0.5 makes 4.5 and pays 4, and 2.9 pays 2.
    // Experience is 20 times the room factor, so 2.5 gives 50, and without a map or a room it
    // stays at 20. A self-kill pays neither.
    for (const Case c : {Case{"money bonus 0.5", 3, 1.0f, false, 4, 20, 0.5f},
                         Case{"whole money", 3, 1.0f, false, 3, 20},
                         Case{"money truncated", 2.9f, 1.0f, false, 2, 20},
                         Case{"room factor", 1, 2.5f, false, 1, 50},
                         Case{"no map counts once", 1, 2.5f, false, 1, 20, 0, false},
                         Case{"no room counts once", 1, std::nullopt, false, 1, 20},
                         Case{"self-kill", 5, 1.0f, true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        if (c.withMap)
            PlaceMap(c.factor);
        else
            RemoveMap();
        // The log is kept from case to case, so an earlier warning has to be allowed for when the
        // check below looks for a new one.
        const bool warned = log->Contains(engine::LogLevel::Warning, "no current room");
        SetMoneyBonus(c.bonus);
        info->GameStart();
        // A second enemy keeps the team from emptying, so the experience stays to be read.
        BaseEnemy* other = SpawnWith(Enemy("Other", {{"Experience", 20}}), 0);
        BaseEnemy* e = SpawnWith(Enemy("Slime", {{"Experience", 20}}), c.dropMoney);
        // Listening begins after both spawns, so the list holds just what the kill itself reports.
        std::vector<int> changes;
        info->OnMoneyChanged.AddListener([&](int m) { changes.push_back(m); });
        const int kills = shakes.kills;
        Kill(*e, c.bySelf ? static_cast<Destroyable*>(e) : hero);
        EXPECT_EQ(info->Money(), c.money);
        EXPECT_FLOAT_EQ(info->ExpContainer(), c.experience);
        // Other is the one left: even a self-killed enemy leaves its team, though it stays among
        // the targets.
        EXPECT_EQ(Members(1), 1u);
        EXPECT_EQ(shakes.kills - kills, c.bySelf ? 0 : 1);
        const bool stillTargeted =
            std::any_of(info->PlayerTargets.begin(), info->PlayerTargets.end(),
                        [e](const auto& h) { return h.Get() == e; });
        EXPECT_EQ(stillTargeted, c.bySelf) << "a self-kill stays a target until the teams clear";
        EXPECT_EQ(changes, c.bySelf ? std::vector<int>{} : std::vector<int>{c.money});
        EXPECT_EQ(enemiesKilled, 0);
        EXPECT_EQ(log->Contains(engine::LogLevel::Warning, "no current room"),
                  warned || c.factor == std::nullopt)
            << "only a map without a room is worth a warning";
        info->GameOver(false);
        info->Init(hero);
        // The listener refers to this pass's changes, which goes out of scope at the end of the
        // loop body, so it must not survive into the next case.
        info->OnMoneyChanged.RemoveAllListeners();
        (void)other;
    }
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "no current room"));
}

// The fixed 50 replaces the Experience value a pooled enemy would bring: 50 times the room factor
// 2 gives 100. Keep shares team 3 with the turret, so the team doesn't empty and the experience
// can still be read from the container.
TEST_F(RunTest, AFoeThatIsNoPooledEnemyGivesFiftyTimesTheFactorAndNoMoney) {
    PlaceMap(2);
    engine::GameObject& go = engine::GameObject::Create("Turret");
    auto& turret = go.AddComponent<BaseUnit>();
    turret.SetTeam(3);
    turret.Init();
    info->AddEnemy(&turret);
    BaseEnemy* keep = SpawnWith(Enemy("Keep", {{"team", 3}}), 0);
    turret.Die(hero);  // not pooled: the run state is told directly, as the pool would
    info->RemoveEnemy(&turret, hero);
    EXPECT_FLOAT_EQ(info->ExpContainer(), 100);
    EXPECT_EQ(info->Money(), 0);
    (void)keep;
}

// Two separate effects of the last death are told apart. The experience, 20 + 20 = 40, goes to the
// hero in both cases, but the killed event, the success delay and RoomWon follow only if no wave
// is pending.
TEST_F(RunTest, TheLastEnemyHandsTheExperienceOverAndEndsTheRoomOnlyWhenSpawningIsOver) {
    struct Case {
        const char* name;
        bool spawnEnd;
    };
    for (const Case c : {Case{"waves pending", false}, Case{"spawning over", true}}) {
        SCOPED_TRACE(c.name);
        PlaceMap();
        spawner->SetPending(!c.spawnEnd);
        info->GameStart();
        engine::TemplateRef slime = Enemy("Slime", {{"Experience", 20}});
        BaseEnemy* a = SpawnWith(slime, 0);
        BaseEnemy* b = SpawnWith(slime, 0);
        Kill(*a, hero);
        EXPECT_FLOAT_EQ(info->ExpContainer(), 20);
        EXPECT_EQ(enemiesKilled, 0);
        // The hero keeps what the earlier case earned, so the hand-over is measured as a
        // difference.
        const float before = HeroExperience();
        Kill(*b, hero);
        EXPECT_FLOAT_EQ(info->ExpContainer(), 0) << "handed to the hero in one lump";
        EXPECT_FLOAT_EQ(HeroExperience() - before, 40);
        EXPECT_EQ(enemiesKilled, c.spawnEnd ? 1 : 0);
        EXPECT_EQ(map->BattleEnding(), c.spawnEnd) << "the map's success delay";
        EXPECT_EQ(info->RoomWon(), c.spawnEnd);
        // Closes this battle before the next pass, where PlaceMap destroys the current map.
        info->GameOver(true);
    }
}

// The splitter's death must add its two pieces to the team before the check for an empty team, or
// the room would end too early. The money adds up as 2 for the splitter and 2 for each piece, 6 in
// all.
TEST_F(RunTest, ASplittingLastEnemyLeavesItsPiecesToKillBeforeTheRoomIsClear) {
    PlaceMap();
    info->GameStart();
    engine::TemplateRef piece = Enemy("Piece");
    BaseEnemy* splitter = SpawnWith(Enemy("Splitter", {}, {{{"type", "EnemySeporator"}}}), 2);
    // The prefab is set on the spawned splitter, not on its template, and must be in place before
    // the kill that makes it split.
    splitter->GetGameObject().GetComponent<EnemySeporator>()->enemyPrefab =
        engine::TemplateOf<BaseEnemy>(piece);
    Kill(*splitter, hero);
    EXPECT_EQ(enemiesKilled, 0) << "the pieces were counted before the death";
    ASSERT_EQ(Members(1), 2u);
    EXPECT_EQ(info->PlayerTargets.size(), 2u);
    EXPECT_EQ(info->Money(), 2);
    // Copied by value, so the indexes hold whatever the kills do to the pool's own list.
    const auto pieces = *EnemiesController::Instance()->Instances(piece);
    Kill(*pieces[0], hero);
    EXPECT_EQ(enemiesKilled, 0);
    Kill(*pieces[1], hero);
    EXPECT_EQ(enemiesKilled, 1);
    EXPECT_EQ(info->Money(), 6) << "each piece carries the splitter's money";
}

// An empty team 1 isn't enough while team 2 still has a member; the room ends when the last enemy
// team is empty.
TEST_F(RunTest, OneEmptiedEnemyTeamOfSeveralEndsNothing) {
    PlaceMap();
    info->GameStart();
    BaseEnemy* one = SpawnWith(Enemy("One", {{"team", 1}}), 0);
    BaseEnemy* two = SpawnWith(Enemy("Two", {{"team", 2}}), 0);
    Kill(*one, hero);
    EXPECT_EQ(enemiesKilled, 0);
    Kill(*two, hero);
    EXPECT_EQ(enemiesKilled, 1);
}

TEST_F(RunTest, TheHerosDeathCountsOnlyInABattleAndOpensTheWindowTwoRealSecondsLater) {
    hero->Die(nullptr);  // idle: the hangar's preview
    Seconds(3);
    EXPECT_EQ(info->DeathCount, 0);
    EXPECT_TRUE(windows.shown.empty());

    // Init brings the hero back to life, so the death further down is a new one.
    hero->Init();
    info->GameStart();
    // A living enemy keeps the battle undecided; a death after the room is won wouldn't count.
    BaseEnemy* keep = SpawnWith(Enemy("Keep"), 0);
    engine::Time::PushFreeze();  // the window opens in real time, frozen game or not
    hero->Die(keep);
    EXPECT_EQ(info->DeathCount, 1);
    // The two waits bracket the delay: nothing at 1.9 seconds, the window by 2.1.
    Seconds(1.9);
    EXPECT_TRUE(windows.shown.empty());
    Seconds(0.2);
    EXPECT_EQ(windows.shown, std::vector<std::string>{"ressurect"});
    // Undoes the freeze pushed above. The checks in between are EXPECTs, since a failed ASSERT
    // would leave the test before this line.
    engine::Time::PopFreeze();
}

TEST_F(RunTest, NoResurrectionWindowOverABattleLeftMeanwhile) {
    info->GameStart();
    SpawnWith(Enemy("Keep"), 0);
    hero->Die(nullptr);
    Seconds(1);
    // The battle ends one second after the death, with the window due at two. The wait that
    // follows goes past that moment, and the game-over entry must remain the only one.
    info->GameOver(false);
    Seconds(2);
    EXPECT_EQ(windows.shown, std::vector<std::string>{"game over: failure"});
}

// A dead hero can't take the hand-over, so the 30 experience stays in the container and the room
// stays open. The hero's Init makes up for both, and a later death and return must not end the
// room a second time.
TEST_F(RunTest, AResurrectionAfterTheLastEnemyDiedEndsTheRoom) {
    PlaceMap();
    info->GameStart();
    BaseEnemy* last = SpawnWith(Enemy("Last", {{"Experience", 30}}), 0);
    hero->Die(last);
    Kill(*last, hero);  // a burn the hero left, say: credited to a dead hero
    EXPECT_EQ(enemiesKilled, 0) << "no hand-over to a dead hero";
    EXPECT_FLOAT_EQ(info->ExpContainer(), 30);
    hero->Init();  // resurrected
    EXPECT_EQ(enemiesKilled, 1);
    EXPECT_FLOAT_EQ(info->ExpContainer(), 0);
    EXPECT_FLOAT_EQ(HeroExperience(), 30);
    EXPECT_TRUE(info->RoomWon());
    hero->Die(nullptr);
    hero->Init();
    EXPECT_EQ(enemiesKilled, 1) << "once";
}

// With no map placed, nothing ends the battle after the last kill, so the run state stays won
// until the test calls GameOver. A death in that gap leaves DeathCount at 0, and the same death in
// the next battle raises it to 1.
TEST_F(RunTest, TheHerosDeathInsideTheSuccessDelayNeitherCountsNorOpensTheWindow) {
    info->GameStart();
    Kill(*SpawnWith(Enemy("Last"), 0), hero);
    ASSERT_TRUE(info->RoomWon());
    hero->Die(nullptr);  // a mine goes off before the map ends the battle
    Seconds(3);
    EXPECT_EQ(info->DeathCount, 0);
    EXPECT_TRUE(windows.shown.empty());
    info->GameOver(true);
    hero->Init();
    info->GameStart();  // the next room
    SpawnWith(Enemy("Next"), 0);
    hero->Die(nullptr);
    EXPECT_EQ(info->DeathCount, 1);
}

// Clearing meets three kinds of enemy: one that splits as it dies, one that just dies, and one
// that is already dead but still listed as a target. None may pay, so Money stays at 0 although
// each of them carries 5.
TEST_F(RunTest, GameOverStopsSpawningAndClearsEveryEnemyWithoutRewards) {
    PlaceMap();
    spawner->SetPending(true);
    info->GameStart();
    engine::TemplateRef piece = Enemy("Piece");
    // The count of 3 differs from the two pieces a splitter makes without the field, so the size
    // check below also shows that the field was read.
    BaseEnemy* splitter = SpawnWith(
        Enemy("Splitter", {}, {{{"type", "EnemySeporator"}, {"fields", {{"count", 3}}}}}), 5);
    splitter->GetGameObject().GetComponent<EnemySeporator>()->enemyPrefab =
        engine::TemplateOf<BaseEnemy>(piece);
    BaseEnemy* walker = SpawnWith(Enemy("Walker"), 5);
    BaseEnemy* selfKilled = SpawnWith(Enemy("Bomber"), 5);
    // A self-kill leaves the enemy in PlayerTargets, so the empty list expected later depends on
    // GameOver removing it.
    Kill(*selfKilled, selfKilled);
    info->GameOver(false);
    EXPECT_EQ(spawner->stops, 1);
    EXPECT_TRUE(spawner->SpawnEnd()) << "no wave lands in the hangar";
    EXPECT_EQ(windows.shown, std::vector<std::string>{"game over: failure"});
    EXPECT_EQ(Members(1), 0u);
    EXPECT_TRUE(info->PlayerTargets.empty());
    EXPECT_EQ(Members(0), 1u) << "the hero stays registered";
    EXPECT_EQ(info->Money(), 0);
    EXPECT_EQ(enemiesKilled, 0);
    const auto* pieces = EnemiesController::Instance()->Instances(piece);
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->size(), 3u) << "the splitter split while being cleared";
    // The pieces appear during the clearing itself, so it has to catch enemies that weren't there
    // when it began: each must end up dead and switched off.
    for (const auto& p : *pieces) {
        EXPECT_FALSE(p->IsAlive());
        EXPECT_FALSE(p->GetGameObject().ActiveSelf());
    }
    EXPECT_FALSE(splitter->GetGameObject().ActiveSelf());
    EXPECT_FALSE(walker->GetGameObject().ActiveSelf());

    // Kills pay again after the clearing.
    info->GameStart();
    // Rewards are held back only during the clearing; a normal kill in the next battle must pay
    // its 5 again.
    Kill(*SpawnWith(Enemy("Walker"), 5), hero);
    EXPECT_EQ(info->Money(), 5);
}

// The exception ends up in the log and doesn't leave ClearTeams. Otherwise Good would stay alive,
// or the run state would stay deaf to later deaths and the last kill would pay nothing.
TEST_F(RunTest, ADeathThatThrowsWhileClearingStillClearsTheRestAndKillsPayAgain) {
    info->GameStart();
    BaseEnemy* bad = SpawnWith(Enemy("Bad"), 1);
    BaseEnemy* good = SpawnWith(Enemy("Good"), 1);
    bad->OnDie.AddListener([](Destroyable*, Destroyable*) { throw std::runtime_error("boom"); });
    info->ClearTeams();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "boom"));
    EXPECT_FALSE(good->IsAlive());
    EXPECT_EQ(Members(1), 0u);
    Kill(*SpawnWith(Enemy("Good"), 3), hero);
    EXPECT_EQ(info->Money(), 3) << "RemoveEnemy is listening again";
}

// Unlike GameOver, Reset shows no game-over window: progress is written first, then the menu
// opens. The missing profile is logged as an error and must not keep the spawner, the team and the
// money from being cleared.
TEST_F(RunTest, ResetWithoutAProfileStillEndsTheBattleQuietlyAndShowsTheHangar) {
    PlaceMap();
    spawner->SetPending(true);
    info->GameStart();
    SpawnWith(Enemy("Keep"), 0);
    Kill(*SpawnWith(Enemy("Rich"), 120), hero);
    ASSERT_EQ(info->Money(), 120);
    std::vector<int> changes;
    // Added after the kill that paid 120, so an entry here could come only from Reset.
    info->OnMoneyChanged.AddListener([&](int m) { changes.push_back(m); });
    info->Reset();
    EXPECT_FALSE(info->IsActive());
    EXPECT_EQ(spawner->stops, 1);
    EXPECT_TRUE(spawner->SpawnEnd());
    EXPECT_EQ(Members(1), 0u);
    EXPECT_EQ(info->Money(), 0);
    EXPECT_TRUE(changes.empty()) << "zeroed quietly";
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"progress", "menu"}));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "no profile"));
}

// The pool outlives the run state, so a listener left behind would be called on a destroyed
// object. The final kill sends both pool events through once more to show that nothing is.
TEST_F(RunTest, ADestroyedRunStateStopsListeningToThePool) {
    EnemiesController* pool = EnemiesController::Instance();
    ASSERT_EQ(pool->OnEnemyInit.Count(), 1u);
    ASSERT_EQ(pool->OnEnemyDie.Count(), 1u);
    engine::Destroy(info->GetGameObject());
    // Destroy takes effect with the next frame, so the counts are read after one has run.
    Frames(1);
    EXPECT_EQ(pool->OnEnemyInit.Count(), 0u);
    EXPECT_EQ(pool->OnEnemyDie.Count(), 0u);
    Kill(*SpawnWith(Enemy("Slime"), 1), hero);
}

}  // namespace RunTests

namespace RunTests {

// Each blob that dies leaves two more, so a clear that waited for the last one would never return.
// It has to give up at some point, log the error and switch the remaining pieces off, leaving the
// team and the targets empty.
TEST_F(RunTest, PiecesThatSplitForEverAreSwitchedOffInsteadOfHangingTheClear) {
    info->GameStart();
    engine::TemplateRef blob = Enemy("Blob", {}, {{{"type", "EnemySeporator"}}});
    // Content the check refuses: every piece splits into two more.
    EnemySeporator* authored = blob.Prototype().GetComponent<EnemySeporator>();
    // Set on the prototype before the first Get, so the blobs made from it split as well.
    authored->enemyPrefab = engine::TemplateOf<BaseEnemy>(blob);
    EnemiesController::Instance()->Get(blob)->Init();
    info->GameOver(false);
    authored->enemyPrefab = {};  // the template held itself
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "enemies still split"));
    EXPECT_EQ(Members(1), 0u);
    EXPECT_TRUE(info->PlayerTargets.empty());
    for (const auto& e : *EnemiesController::Instance()->Instances(blob))
        EXPECT_FALSE(e->GetGameObject().ActiveSelf());
}

}  // namespace RunTests
