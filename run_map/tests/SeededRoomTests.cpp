// A seeded room played to its end with the shipped enemies: the hero shoots every enemy down
// (direct hits from the hero; its weapons are not part of this test), the map ends the battle
// 1.3 s after the last death, and nothing of the room is left in play.

#include <cmath>

#include "enemies/Enemies.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "run_map/tests/RunFixture.h"

namespace RunTests {

class SeededRoomTest : public RunTest {
protected:
    engine::EngineOptions Options() const override {
        engine::EngineOptions o;
        o.seed = 20261224;
        return o;
    }
};

TEST_F(SeededRoomTest, TheHeroClearsTheRoomAndTheBattleEndsWithTheTruncatedRewards) {
    engine::PhysicsSystem::Install(*engine);
    const Data::Enemies& catalogue = *Data::Enemies::Instance();
    // The map ends the battle 1.3 s of real time after the room's last enemy.
    PlaceMap();
    struct Planned {
        const char* name;
        int pieces;
    };
    const Planned plan[] = {{"Walker", 0}, {"Ranged", 0},   {"Splitter", 2},
                            {"Walker", 0}, {"Splitter", 2}, {"Ranged", 0}};
    std::vector<PreloadEnemy> warm;
    for (const char* name : {"Walker", "Ranged", "Splitter", "SplitterPiece"})
        warm.push_back({catalogue.GetEnemy(name)->Object, 4});
    EnemiesController::Instance()->Preload(warm);

    SetMoneyBonus(0.5f);
    info->GameStart();
    int expectedMoney = 0;
    for (const Planned& p : plan) {
        const float money = engine::Random::Range(0.5f, 4.0f);
        const engine::Vector3 at{engine::Random::Range(-6.0f, 6.0f), 0,
                                 engine::Random::Range(4.0f, 12.0f)};
        SpawnWith(catalogue.GetEnemy(p.name)->Object, money, at);
        // Single precision, each kill truncated alone; the pieces carry their splitter's money.
        expectedMoney += (1 + p.pieces) * static_cast<int>(std::trunc(money * 1.5f));
    }
    ASSERT_EQ(info->PlayerTargets.size(), 6u);

    int frames = 0;
    while (windows.shown.empty() && frames < 60 * 60) {
        for (const auto& target : info->PlayerTargets) {
            auto* unit = dynamic_cast<Alive*>(target.Get());
            if (!unit || !unit->IsActive()) continue;
            HitInfo shot(unit, 9, hero);
            shot.Source = Destroyable::HitSource::Range;
            unit->Hit(shot);
            break;  // one shot a frame
        }
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(windows.shown, std::vector<std::string>{"game over: success"}) << frames << " frames";
    EXPECT_EQ(info->Money(), expectedMoney);
    EXPECT_EQ(enemiesKilled, 1);
    EXPECT_EQ(spawner->stops, 1);
    EXPECT_FALSE(info->IsActive());
    for (const auto& team : info->Teams())
        if (team.Index != info->PlayerTeam()) {
            EXPECT_TRUE(team.Members.empty()) << team.Index;
        }
    EXPECT_TRUE(info->PlayerTargets.empty());
    int pooled = 0;
    for (const char* name : {"Walker", "Ranged", "Splitter", "SplitterPiece"})
        for (const auto& e :
             *EnemiesController::Instance()->Instances(catalogue.GetEnemy(name)->Object)) {
            ++pooled;
            EXPECT_FALSE(e->IsActive()) << name;
        }
    EXPECT_EQ(pooled, 16) << "the warm pool was enough for the whole room";
    Seconds(5);
    for (const char* name : {"Walker", "Ranged", "Splitter", "SplitterPiece"})
        for (const auto& e :
             *EnemiesController::Instance()->Instances(catalogue.GetEnemy(name)->Object))
            EXPECT_FALSE(e->GetGameObject().ActiveSelf()) << name << ": back in the pool";
}

}  // namespace RunTests
