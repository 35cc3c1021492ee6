/*
 * Runs a hero made of a mover, a unit, a recording skin and, where a test wants them, a weapon
 * controller and a rigidbody through simulated time, and checks its position, facing, turn speed
 * and animation values. The mover reads its direction from the fixture's stick through a lambda,
 * so a test sets the stick, lets time pass with Seconds and reads the result. Without a rigidbody
 * the mover shifts the transform itself; with one the test reads the body's velocity. The marker
 * recorder is installed globally for the length of a test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "combat/IMoveMarker.h"
#include "combat/PlayerMover.h"
#include "combat/tests/BattleMap.h"
#include "combat/tests/CombatFixture.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/Crypto.h"
#include "profile/SavePrefs.h"
#include "run_map/GameInfo.h"

namespace CombatTests {

using engine::Vector2;
using engine::Vector3;

// Keeps Move values and drops other animation types, so moves.back() is the latest walking value.
struct MoveRecorder : SkinController {
    std::vector<Vector2> moves;
    void Play(AnimationType type, Vector2 value) override {
        if (type == AnimationType::Move) moves.push_back(value);
    }
};

struct MarkerRecorder : IMoveMarker {
    int shown = 0, hidden = 0;
    void ShowForward(engine::Transform&, const std::function<Vector3()>&) override { ++shown; }
    void HideForward() override { ++hidden; }
};

class MoverTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The global holds a plain pointer to a fixture member, so TearDown has to clear it before
        // the fixture is destroyed.
        IMoveMarker::SetCurrent(&marker);
        // The battle the heroes' weapon controllers see: a map and the enemies the test places.
        battle = &engine::GameObject::Create("GameInfo").AddComponent<GameInfo>();
        PlaceMap();
    }
    void TearDown() override {
        IMoveMarker::SetCurrent(nullptr);
        CombatTest::TearDown();
    }
    // Borrowed pointers into the scene. body is null without a rigidbody, targetting and gun are
    // null without weapons, so tests that vary these check before use.
    struct Hero {
        BaseUnit* unit;
        PlayerMover* mover;
        WeaponController* targetting;
        // Never fires (no bullet, a cooldown longer than any test); it aims and may lock.
        WeaponObject* gun;
        MoveRecorder* skin;
        engine::Rigidbody* body;
    };
    // A hero walking by `stick`, facing +z.
    Hero MakeHero(bool withBody, bool withTargetting = true) {
        engine::GameObject& go = engine::GameObject::Create("Hero");
        Hero h{};
        if (withBody) {
            engine::PhysicsSystem::Install(*engine);
            h.body = &go.AddComponent<engine::Rigidbody>();
        }
        h.mover = &go.AddComponent<PlayerMover>();
        if (withTargetting) {
            h.targetting = &go.AddComponent<WeaponController>();
            h.gun = &engine::GameObject::Create("Gun", &go.GetTransform()).AddComponent<WeaponObject>();
            h.gun->weaponParams.Cooldown = 1e6f;
        }
        h.skin = &engine::GameObject::Create("Skin", &go.GetTransform()).AddComponent<MoveRecorder>();
        h.unit = &go.AddComponent<BaseUnit>();
        h.unit->Health.SetMax(100);
        h.unit->Init();
        h.unit->SetIsActive(true);
        // Captures the fixture, not the value: a later change of stick steers the hero without
        // another Init.
        h.mover->Init(h.unit, [this] { return stick; });
        if (h.targetting) h.targetting->Init(*h.unit);
        return h;
    }
    // An enemy of the hero standing at the point, for its controller to aim at.
    BaseUnit& EnemyAt(Vector3 at) {
        BaseUnit& enemy = MakeUnit(100, 0, 1, "Enemy");
        enemy.GetTransform().SetPosition(at);
        battle->AddEnemy(&enemy);
        return enemy;
    }
    Vector3 Position(const Hero& h) const { return h.unit->GetTransform().Position(); }

    Vector3 stick{};
    MarkerRecorder marker;
    GameInfo* battle = nullptr;
};

// The stick points along x and the kick has no x part, so x shows walking and z shows the
// knock-back.
TEST_F(MoverTest, AKickOfForceTwoAtSensibilityFiveCarriesTheUnitForOneSecondOverItsWalk) {
    Hero h = MakeHero(false);
    h.mover->kickSensibility = 5;
    stick = {1, 0, 0};
    // Up and forward: normalised in 3D first, so the ground speed is 10 / sqrt 2.
    h.mover->Kick(2, {0, 1, 1});
    Seconds(0.9);
    EXPECT_FLOAT_EQ(Position(h).x, 0);  // no walking meanwhile
    EXPECT_FLOAT_EQ(Position(h).y, 0);
    // 10 units/s falling by 10 per second: 4.9 units over 49 steps, times 1/sqrt 2.
    Seconds(0.2);
    // In steps of 0.02 s the speed falls by 0.2 each: 9.8 + 9.6 + ... + 0.2 = 245, times 0.02
    // gives 4.9, and over sqrt 2 about 3.46. One more step at the full 10 would add 0.14 and miss
    // the tolerance.
    EXPECT_NEAR(Position(h).z, 4.9f / std::sqrt(2.0f), 0.05f);
    EXPECT_GT(Position(h).x, 0);  // walking again
}

TEST_F(MoverTest, NoKnockBackWithoutSensibilityAndKicksAddUp) {
    Hero h = MakeHero(false);
    h.mover->Kick(3, {1, 0, 0});
    EXPECT_EQ(h.mover->KickForce(), 0);
    h.mover->kickSensibility = 1;
    h.mover->Kick(3, {1, 0, 0});
    h.mover->Kick(2, {0, 0, 1});
    // Strengths add as plain numbers, 3 + 2 = 5, even at right angles; the length of the summed
    // vectors would be about 3.6.
    EXPECT_FLOAT_EQ(h.mover->KickForce(), 5);
}

TEST_F(MoverTest, AUnitHeldByItsWeaponStandsStillWithTheStickPushed) {
    Hero h = MakeHero(true);
    // Aimed at once and held aimed, with the lock while aimed.
    h.gun->prepareTime = 0;
    h.gun->sustainablePrepare = true;
    h.gun->lockMovingOnShoot = true;
    h.targetting->shootInMoving = true;
    // Straight ahead of a hero facing +z, so the walk after the lock is all forward speed.
    EnemyAt({0, 0, 30});
    stick = {0, 0, 1};
    Seconds(0.5);
    EXPECT_EQ(h.body->Velocity(), (Vector3{}));
    EXPECT_FALSE(h.mover->IsMoving());
    ASSERT_FALSE(h.skin->moves.empty());
    EXPECT_EQ(h.skin->moves.back(), (Vector2{}));
    h.gun->lockMovingOnShoot = false;
    Seconds(0.1);
    // The lock is read while running: 0.1 s after it is lifted the hero walks at the default speed
    // 5 times MoveSpeed 1.
    EXPECT_FLOAT_EQ(h.body->Velocity().z, 5);
    EXPECT_FLOAT_EQ(h.skin->moves.back().x, 5);  // forward speed
    EXPECT_TRUE(h.mover->IsMoving());
}

TEST_F(MoverTest, WalkingFacesTheTargetOnlyInTheInMoveFireMode) {
    struct Case {
        bool inMove;
        Vector3 facing;
    };
    for (Case c : {Case{true, {1, 0, 0}}, Case{false, {0, 0, -1}}}) {
        SCOPED_TRACE(c.inMove);
        Hero h = MakeHero(false);
        h.mover->rotateInMove = c.inMove;
        BaseUnit& enemy = EnemyAt({100, 0, 0});
        stick = {0, 0, -1};
        Seconds(0.5);
        const Vector3 f = h.unit->GetTransform().Forward();
        // After 0.5 s at speed 5 the hero is 2.5 units down -z, so the direction to an enemy 100
        // away has z of about 0.025, just inside the tolerance. A nearer enemy would need a wider
        // one.
        EXPECT_NEAR(f.x, c.facing.x, 0.03f);  // the target is far off to the side
        EXPECT_NEAR(f.z, c.facing.z, 0.03f);
        EXPECT_LT(Position(h).z, -2);  // walks where the stick says either way
        // Removed at once, so the next case starts with neither an old hero walking nor an old
        // enemy to aim at.
        engine::DestroyImmediate(h.unit->GetGameObject());
        engine::DestroyImmediate(enemy.GetGameObject());
    }
}

TEST_F(MoverTest, FireModeComesFromTheClearFiremodeKey) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder;
    // remove_all clears what an earlier run with the same id left.
    const fs::path dir = fs::path(::testing::TempDir()) / ("firemode-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Tollvane::Crypto::UseSettings(
        "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
        "00112233445566778899aabbccddeeff");
    auto store = std::make_unique<engine::PreferenceStore>(dir / "prefs.json");
    engine::PreferenceStore::SetCurrent(store.get());
    Tollvane::SavePrefs::Init();
    Hero h = MakeHero(false);
    h.mover->RefreshFireMode();
    EXPECT_TRUE(h.mover->rotateInMove);  // "inMove" when unset
    Tollvane::SavePrefs::SetString("firemode", "onTap");
    h.mover->RefreshFireMode();
    EXPECT_FALSE(h.mover->rotateInMove);
    Tollvane::SavePrefs::SetString("firemode", "inMove");
    h.mover->RefreshFireMode();
    EXPECT_TRUE(h.mover->rotateInMove);
    // Undone in reverse order of the setup. The current store is a plain pointer into the
    // unique_ptr, so it is cleared before the store is destroyed, and the folder goes last.
    Tollvane::SavePrefs::Reset();
    Tollvane::Crypto::ResetSettings();
    engine::PreferenceStore::SetCurrent(nullptr);
    store.reset();
    fs::remove_all(dir);
}

TEST_F(MoverTest, AfterStoppingTheHeroTurnsWithinTheQuickestAimingTime) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        bool targetting;
        float prepare;
        float expected;
    };
    // The expected speeds are 190 degrees over the aiming time: 190 / 0.5 = 380, 190 / 0 =
    // infinity. Without weapons the result is 190, as for one second; that case's prepare value
    // reaches no gun.
    for (Case c : {Case{"prepare 0.5", true, 0.5f, 380}, Case{"prepare 0", true, 0, inf},
                   Case{"no weapons", false, 1, 190}}) {
        SCOPED_TRACE(c.name);
        Hero h = MakeHero(false, c.targetting);
        h.mover->rotateSpeed = 180;
        if (h.gun) h.gun->prepareTime = c.prepare;
        stick = {0, 0, 1};
        Seconds(0.1);
        // One call for the whole walk, though several physics steps have passed; the same holds
        // for hiding after the stop.
        EXPECT_EQ(marker.shown, 1);
        stick = {};
        Seconds(0.1);
        EXPECT_EQ(marker.hidden, 1);
        EXPECT_EQ(h.mover->rotateSpeed, c.expected);
        // The test sets 180 after Init, so the remembered speed is taken later than that, and the
        // quicker turn does not overwrite it.
        EXPECT_EQ(h.mover->defaultRotateSpeed, 180);
        if (h.targetting && c.prepare == 0) {
            // An instant turn: a target straight behind is faced after one step.
            EnemyAt(Position(h) - Vector3{0, 0, 10});
            // The controller chooses in the frame; the next physics step turns.
            Seconds(0.05);
            // At 180 degrees per second, 0.05 s would turn the hero by just 9 degrees.
            EXPECT_NEAR(h.unit->GetTransform().Forward().z, -1, 1e-4f);
        }
        engine::DestroyImmediate(h.unit->GetGameObject());
        // Reset after the hero is destroyed, so a call made on its way out cannot count towards
        // the next case. Assigning keeps the object's address, and the installed pointer stays
        // valid.
        marker = {};
    }
}

TEST_F(MoverTest, ADashOverridesWalkingUntilItRunsOut) {
    Hero h = MakeHero(false);
    stick = {1, 0, 0};
    h.mover->Charge({0, 3, 10}, 0.5f);  // the height is dropped
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Position(h).x, 0);
    // 10 units/s for 0.4 s; the tolerance allows about one step of 0.2.
    EXPECT_NEAR(Position(h).z, 4, 0.25f);
    EXPECT_FLOAT_EQ(Position(h).y, 0);
    Seconds(0.3);
    // The dash ends at 0.5 s, which leaves about 0.2 s of walking at speed 5, roughly one unit.
    EXPECT_GT(Position(h).x, 0.5f);
}

TEST_F(MoverTest, ADeadUnitDoesNotMove) {
    Hero h = MakeHero(false);
    stick = {1, 0, 0};
    HitInfo kill = MakeHit(*h.unit, 1000, HitSource::Range);
    h.unit->Hit(kill);
    Seconds(0.5);
    // Compared exactly: not even one step of walking may follow the death.
    EXPECT_EQ(Position(h), (Vector3{}));
}

}  // namespace CombatTests
