// The autopilot on the chapter's first room with no battle running: it walks to the goals it is
// given, first come first, and into the open portal, which takes the hero to the next room; it
// steers only through the move stick.

#include <gtest/gtest.h>

#include <cmath>

#include "app/GameSetup.h"
#include "app/bot/Autopilot.h"
#include "combat/PlayerUnit.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "run_map/MapInfo.h"
#include "run_map/MapStart.h"
#include "run_map/NextRoomPortal.h"
#include "platform/templates/Templates.h"
#include "run_map/GameInfo.h"
#include "weapons/BulletsController.h"

namespace {

class AutopilotTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Navigation::ClearCache();
        app::RegisterContentTypes();
        app::AddSystems(*engine);
        start = Game::MapStart::Begin("map_outskirts", [] {
            const engine::Vector2 d = engine::Input::Find()->StickDirection();
            return engine::Vector3{d.x, 0, d.y};
        });
        ASSERT_NE(start, nullptr);
        pilot = &engine::GameObject::Create("Pilot").AddComponent<bot::Autopilot>();
        Seconds(1.5);  // the hero stands in room 1 and may act
    }
    void TearDown() override {
        Game::MapStart::End();
        EngineTest::TearDown();
    }
    engine::Vector3 Hero() const { return start->Hero()->GetTransform().Position(); }
    static float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    Game::MapStart* start = nullptr;
    bot::Autopilot* pilot = nullptr;
};

TEST_F(AutopilotTest, WalksToTheFirstGoalThatHasAPointThroughTheMoveStick) {
    const engine::Vector3 from = Hero();
    const engine::Vector3 mark = from + engine::Vector3{0, 0, 4};
    const engine::Vector3 elsewhere = from + engine::Vector3{3, 0, 0};
    pilot->Goals().Clear();
    pilot->Goals().Add("nothing here", [](engine::Vector3) { return std::nullopt; });
    pilot->Goals().Add("mark", [&](engine::Vector3) { return std::optional{mark}; });
    pilot->Goals().Add("later", [&](engine::Vector3) { return std::optional{elsewhere}; });
    Frames(2);
    EXPECT_GT(engine::Input::Find()->StickDirection().y, 0.9f) << "the stick points at the mark";
    Seconds(2);
    EXPECT_LT(Flat(Hero(), mark), 0.6f) << "the hero walked there and stopped";
}

TEST_F(AutopilotTest, WalksIntoTheOpenPortalWhichTakesTheHeroOn) {
    Game::MapInfo* map = start->Map();
    ASSERT_EQ(pilot->Goals().Count(), 1u) << "the portal is the one default goal";
    ASSERT_EQ(map->RoomNum(), 1);
    ASSERT_NE(map->Portal(), nullptr) << "room 1 has a portal in its walls";
    Seconds(2);
    EXPECT_EQ(engine::Input::Find()->StickDirection().Magnitude(), 0.0f) << "no goal: it stands";
    map->ShowPortal();
    for (int frame = 0; frame < 60 * 20 && map->RoomNum() == 1; ++frame) Frames(1);
    EXPECT_EQ(map->RoomNum(), 2) << "the hero reached the portal";
}

TEST_F(AutopilotTest, AGoalRegisteredByItsComponentTypeIsVisitedWhileItsObjectIsActive) {
    // How a piece that leaves something to walk up to registers it: one line, by its type.
    pilot->Goals().Clear();
    pilot->Goals().VisitEach<Game::NextRoomPortal>("any open portal");
    Game::MapInfo* map = start->Map();
    Seconds(1);
    EXPECT_EQ(engine::Input::Find()->StickDirection().Magnitude(), 0.0f) << "none is open";
    map->ShowPortal();
    for (int frame = 0; frame < 60 * 20 && map->RoomNum() == 1; ++frame) Frames(1);
    EXPECT_EQ(map->RoomNum(), 2);
}

TEST_F(AutopilotTest, StepsSidewaysOutOfTheLineOfAnEnemyBullet) {
    start->Play();
    // Nothing else to walk for: no enemy is too near or too far, every shot counts as clear.
    pilot->engageRange = 1e4f;
    pilot->keepAway = pilot->panicRange = 0;
    pilot->shotWidth = 0;
    Seconds(0.5);
    ASSERT_EQ(pilot->LastDirection().Magnitude(), 0.0f) << "it stands and shoots";
    Game::GameInfo& run = *Game::GameInfo::Instance();
    ASSERT_FALSE(run.PlayerTargets.empty());
    Game::Destroyable* shooter = run.PlayerTargets.front().Get();
    const engine::Vector3 h = Hero();
    engine::Vector3 toCentre = start->Map()->Center() - h;
    toCentre.y = 0;
    const engine::Vector3 d = toCentre.Normalized();
    auto* bullet =
        Game::Bullets::BulletsController::Instance()->Get(engine::Templates::Get("Bullets/Bullet"));
    ASSERT_NE(bullet, nullptr);
    Game::Bullets::BulletParams shot(h + d * 5 + engine::Vector3{0, 1, 0}, -d, true, 6,
                                     Game::Damage(1), shooter, 20, 0, 0, nullptr, 0, 0);
    bullet->Launch(shot);
    Frames(2);
    const engine::Vector3 dir = pilot->LastDirection();
    ASSERT_GT(dir.Magnitude(), 0.9f) << "it moves";
    EXPECT_LT(std::abs(engine::Vector3::Dot(dir, d)), 0.6f)
        << "across the bullet's line, not along it: (" << dir.x << ", " << dir.z << ")";
}

}  // namespace
