// The enemy pool: instances handed out and returned, the warm-up, the relays and scene changes.

#include "enemies/tests/EnemyFixture.h"

namespace EnemyTests {

// An instance counts as free once its object is inactive, not when the enemy dies. The test walks
// one enemy through use, death, sinking and reuse, and watches when Get stops making new ones.
TEST_F(EnemyTest, GetMakesAnInstanceWhenAllAreInUseAndReusesOneThatHasHidden) {
    engine::TemplateRef slime = Enemy("Slime");
    EnemiesController& pool = *EnemiesController::Instance();
    BaseEnemy* first = Spawn(slime);
    ASSERT_NE(first, nullptr);
    BaseEnemy* second = pool.Get(slime);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->GetGameObject().ActiveSelf());  // a new instance comes back active
    second->Init();
    EXPECT_EQ(pool.Instances(slime)->size(), 2u);

    first->Die(nullptr);
    // The default hide lasts about four seconds: at 3.9 the enemy is still on, and the further 0.2
    // takes it past the end.
    Seconds(3.9);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf()) << "still sinking";
    // This Get finds both enemies busy and makes a third. New instances are active, so the third
    // does not compete with the first for the reuse below.
    EXPECT_NE(pool.Get(slime), first);
    Seconds(0.2);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_FALSE(first->IsActive());
    BaseEnemy* again = pool.Get(slime);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->GetGameObject().ActiveSelf());  // a reused one comes back inactive
    EXPECT_EQ(pool.Instances(slime)->size(), 3u) << "the Get above made one while all were busy";
}

// A preload count is a target length for the list, not a number to add. Asking for 3 makes three,
// 2 then changes nothing, and 5 makes only the missing two.
TEST_F(EnemyTest, PreloadTopsTheListUpToItsCountWithInactiveInstancesThatSurviveSceneLoads) {
    engine::TemplateRef slime = Enemy("Slime");
    EnemiesController& pool = *EnemiesController::Instance();
    const std::vector<PreloadEnemy> rows{{engine::TemplateOf<BaseEnemy>(slime), 3}};
    pool.Preload(rows);
    ASSERT_EQ(pool.Instances(slime)->size(), 3u);
    for (const auto& h : *pool.Instances(slime)) {
        EXPECT_FALSE(h->GetGameObject().ActiveSelf());
        // Objects of an ordinary scene go when that scene is unloaded. Living in the persistent
        // scene is what carries the warm-up over a load.
        EXPECT_EQ(&h->GetGameObject().GetScene(), &engine->Scenes().PersistentScene());
    }
    pool.Preload(std::vector<PreloadEnemy>{{engine::TemplateOf<BaseEnemy>(slime), 2}});
    EXPECT_EQ(pool.Instances(slime)->size(), 3u) << "long enough already";
    pool.Preload(std::vector<PreloadEnemy>{{engine::TemplateOf<BaseEnemy>(slime), 5}});
    EXPECT_EQ(pool.Instances(slime)->size(), 5u);
    // A preloaded enemy is what the next Get hands out.
    EXPECT_EQ(pool.Get(slime), pool.Instances(slime)->front().Get());
}

// The pool passes on the events of its enemies, so a listener subscribes once and not per enemy.
// The init line must come from Init and the die line must carry the killer. The repeated Die adds
// no second line.
TEST_F(EnemyTest, TheRelaysReportEachPooledEnemysStartAndDeathWithItsKiller) {
    engine::TemplateRef slime = Enemy("Slime");
    EnemiesController& pool = *EnemiesController::Instance();
    std::vector<std::string> heard;
    pool.OnEnemyInit.AddListener(
        [&](Destroyable* d) { heard.push_back("init " + static_cast<Alive*>(d)->Name()); });
    pool.OnEnemyDie.AddListener([&](Destroyable* d, Destroyable* from) {
        heard.push_back("die " + static_cast<Alive*>(d)->Name() + " by " +
                        (from ? static_cast<Alive*>(from)->Name() : std::string("none")));
    });
    BaseEnemy* a = Spawn(slime);
    BaseEnemy* b = Spawn(Enemy("Bat", {{"team", 0}}));
    a->Die(b);
    a->Die(b);  // once per life
    EXPECT_EQ(heard, (std::vector<std::string>{"init Slime", "init Bat", "die Slime by Bat"}));
}

// Enemies outlive the scene they fought in, so the pool has to switch them off itself, or they
// would stand in the next one. One of the two is destroyed beforehand to show that its entry
// leaves the list.
TEST_F(EnemyTest, ASceneChangeSwitchesEveryPooledEnemyOffAndForgetsDestroyedOnes) {
    engine::TemplateRef slime = Enemy("Slime");
    EnemiesController& pool = *EnemiesController::Instance();
    BaseEnemy* kept = Spawn(slime);
    BaseEnemy* gone = Spawn(slime);
    engine::Destroy(gone->GetGameObject());
    // Destruction is carried out by the frame and not by the call, so one frame passes before the
    // load begins.
    Frames(1);
    engine->Scenes().RegisterScene("Next", [](engine::Scene&) {});
    engine->Scenes().LoadSceneAsync("Next");
    // The load is asynchronous; these frames give it time to finish before the pool is examined.
    Frames(5);
    ASSERT_EQ(pool.Instances(slime)->size(), 1u);
    EXPECT_EQ(pool.Instances(slime)->front().Get(), kept);
    EXPECT_FALSE(kept->GetGameObject().ActiveSelf());
    EXPECT_EQ(EnemiesController::Instance(), &pool) << "the pool survives the load";
}

// Both bad inputs give null instead of an unusable enemy. A template that exists but lacks the
// component is a content mistake and is logged as an error.
TEST_F(EnemyTest, ATemplateWithoutAnEnemyOnItsRootGivesNoneAndSaysSo) {
    engine::TemplateRef rock = engine::Templates::FromJson(engine::Json{{"name", "Rock"}}, "Rock");
    EXPECT_EQ(EnemiesController::Instance()->Get(rock), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "has no BaseEnemy"));
    EXPECT_EQ(EnemiesController::Instance()->Get(engine::TemplateRef{}), nullptr);
}

}  // namespace EnemyTests
