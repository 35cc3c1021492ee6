// Enemies falling into the room: the fall's length, the pause after landing, and units that die
// or are cleared before they land.

#include "combat/Destroyable.h"
#include "run_map/DropSpawn.h"
#include "run_map/tests/LootFixture.h"

namespace LootTests {

// Each test starts with a new DropSpawn and a template for the falling enemy. The component keeps
// its own default times unless a test sets them, so waits are worked out from its fields and not
// written as fixed numbers.
class DropSpawnTest : public LootTest {
protected:
    void SetUp() override {
        LootTest::SetUp();
        drop = &engine::GameObject::Create("DropSpawn").AddComponent<DropSpawn>();
        enemy = Enemy("Faller");
    }
    // What the spawner does: the enemy starts its life, then the animator takes it.
    BaseEnemy* Spawned(engine::Vector3 at, float money = 3) {
        // Init comes before Spawn, so the enemy has its money and its place in the run state while
        // it is still in the air. The tests on killing and clearing depend on that: team 1 already
        // counts the unit before it lands.
        BaseEnemy* e = EnemiesController::Instance()->Get(enemy);
        e->Init({}, money);
        drop->Spawn(e->GetGameObject(), at, {0, 0, -10});
        return e;
    }
    // Game time runs in whole frames of 1/60 s.
    void Run(float seconds) { Seconds(seconds); }

    DropSpawn* drop = nullptr;
    engine::TemplateRef enemy;
};

TEST_F(DropSpawnTest, NoDropTimePlacesAtOnce) {
    drop->dropTime = 0;
    BaseEnemy* e = Spawned({4, 0, 2});
    EXPECT_EQ(e->GetTransform().Position(), (engine::Vector3{4, 0, 2}));
    EXPECT_TRUE(e->IsVisible());
    EXPECT_EQ(drop->Falling(), 0);
    // Landed: only the short pause after landing.
    EXPECT_FALSE(e->IsActive());
    // The extra 0.05 s is three frames of 1/60 s, enough to step over the end of the pause
    // whichever frame it falls on.
    Run(drop->unActiveDelay + 0.05f);
    EXPECT_TRUE(e->IsActive());
}

TEST_F(DropSpawnTest, AFallLastsDropTimeThenTheUnitWaitsUnActiveDelay) {
    drop->dropTime = 1.0f;
    drop->unActiveDelay = 0.5f;
    BaseEnemy* e = Spawned({4, 0, 2});
    const engine::Vector3 start = e->GetTransform().Position();
    EXPECT_EQ(start, (engine::Vector3{4, 0, 2} + drop->dropOffSet));
    EXPECT_FALSE(e->IsVisible());
    EXPECT_FALSE(e->IsActive());

    // 0.9 s of the 1.0 s fall have passed, so the height is still above zero and the unit is
    // neither shown nor active.
    Run(0.9f);
    EXPECT_GT(e->GetTransform().Position().y, 0.0f) << "still in the air";
    EXPECT_FALSE(e->IsVisible());
    EXPECT_FALSE(e->IsActive());

    Run(0.2f);  // landed at 1.0 s
    EXPECT_EQ(e->GetTransform().Position(), (engine::Vector3{4, 0, 2}));
    EXPECT_TRUE(e->IsVisible());
    EXPECT_FALSE(e->IsActive());
    EXPECT_EQ(drop->Falling(), 0);

    Run(0.25f);  // 1.35 s: within the pause after landing
    EXPECT_FALSE(e->IsActive());
    Run(0.25f);  // 1.6 s
    EXPECT_TRUE(e->IsActive());
}

// A kill in the air pays the 3 at once and takes the unit off the falling list. The landing time
// and the body's hide then pass without bringing it back or paying again. The 0.5 s wait has to be
// shorter than the default dropTime, or the kill would come after the landing.
TEST_F(DropSpawnTest, KilledInTheAirStaysDeadAndPaysOnce) {
    BaseEnemy* e = Spawned({4, 0, 2}, 3);
    Run(0.5f);
    Kill(*e, hero);
    ASSERT_TRUE(e->HasDied());
    EXPECT_EQ(info->Money(), 3);
    EXPECT_EQ(drop->Falling(), 0);
    // Past the landing and the body's hide.
    Run(drop->dropTime + 5);
    EXPECT_TRUE(e->HasDied());
    EXPECT_FALSE(e->IsAlive());
    EXPECT_FALSE(e->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->Money(), 3);
    EXPECT_EQ(Members(1), 0u);
}

TEST_F(DropSpawnTest, TheLandingIsNoSecondStart) {
    BaseEnemy* e = Spawned({4, 0, 2});
    int inits = 0;
    // The listener is added after Spawned has run Init, so the count starts at 0 and would only
    // see a second start made by the landing. The halved health shows the same thing from another
    // side, as a refill at landing would undo it.
    e->OnInit.AddListener([&](Destroyable*) { ++inits; });
    e->Health.Value = e->Health.Max() * 0.5f;  // splashed in the air
    Run(drop->dropTime + 0.1f);
    EXPECT_EQ(inits, 0);
    EXPECT_FLOAT_EQ(e->Health.Value, e->Health.Max() * 0.5f);
    EXPECT_EQ(Members(1), 1u);
}

TEST_F(DropSpawnTest, ClearedInTheAirIsNotRegisteredAtLanding) {
    BaseEnemy* e = Spawned({4, 0, 2});
    ASSERT_EQ(Members(1), 1u);
    Run(0.5f);
    // ClearTeams empties the run state in mid-fall. The landing must not put the unit back into
    // team 1 or the targets, and a cleared unit pays nothing, unlike a killed one.
    info->ClearTeams();
    Run(drop->dropTime + 1);
    EXPECT_FALSE(e->GetGameObject().ActiveSelf());
    EXPECT_EQ(Members(1), 0u);
    EXPECT_TRUE(info->PlayerTargets.empty());
    EXPECT_EQ(info->Money(), 0);
}

TEST_F(DropSpawnTest, SwitchedOffInTheAirNeverLands) {
    BaseEnemy* e = Spawned({4, 0, 2});
    Run(0.5f);
    const engine::Vector3 stopped = e->GetTransform().Position();
    e->GetGameObject().SetActive(false);
    Run(drop->dropTime + 1);
    EXPECT_FALSE(e->GetGameObject().ActiveSelf());
    EXPECT_FALSE(e->IsVisible());
    EXPECT_EQ(drop->Falling(), 0);
    // A fall that went on would carry the unit down to the landing point at height 0. The check
    // allows half a unit of movement around the height where it was switched off.
    EXPECT_NEAR(e->GetTransform().Position().y, stopped.y, 0.5f);
}

TEST_F(DropSpawnTest, EffectsArePooledAtTheLandingPoint) {
    drop->dropTime = 0.2f;
    drop->spawnEffectPrefab = engine::Templates::FromJson(
        engine::Json::parse(R"({"name": "Spawn", "components": []})"), "Effects/TestSpawn");
    drop->dropEffectPrefab = engine::Templates::FromJson(
        engine::Json::parse(R"({"name": "Land", "components": []})"), "Effects/TestLand");
    BaseEnemy* a = Spawned({4, 0, 2});
    ASSERT_EQ(drop->spawnEffects.size(), 1u);
    EXPECT_EQ(drop->spawnEffects[0]->GetTransform().Position(), (engine::Vector3{4, 0, 2}));
    EXPECT_TRUE(drop->dropEffects.empty());
    // 0.3 s goes past the 0.2 s fall, so the landing effect exists now; before this only the spawn
    // effect did.
    Run(0.3f);
    ASSERT_EQ(drop->dropEffects.size(), 1u);
    EXPECT_EQ(drop->dropEffects[0]->GetTransform().Position(), a->GetTransform().Position());
    // Both still on: a second fall needs new ones; once off, they are reused.
    drop->spawnEffects[0]->SetActive(false);
    // The list still holds one entry after this second spawn: the effect that was switched off is
    // taken again and moved from x 4 to x -4.
    Spawned({-4, 0, 2});
    EXPECT_EQ(drop->spawnEffects.size(), 1u);
    EXPECT_EQ(drop->spawnEffects[0]->GetTransform().Position(), (engine::Vector3{-4, 0, 2}));
}

}  // namespace LootTests
