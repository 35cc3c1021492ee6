/*
 * Drives a weapon controller and checks which enemy it picks, how its charges build up and how the
 * stored fire mode switches aiming and shooting. Target and shooting tests arm a hero, hand it and
 * its enemies to Add, run frames and then read the controller's target or the recorded shots.
 * Charge tests call UpdateCooldown directly instead, so that frame lengths are exact. Fire mode
 * tests also set up a preference store, and the mode has to be in it before the controller's Init.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "profile/Crypto.h"
#include "profile/SavePrefs.h"
#include "weapons/tests/ArmedFixture.h"

namespace WeaponTests {
namespace {

class ControllerTest : public ArmedTest {
protected:
    // Deals a million through the ordinary Hit path instead of writing Health directly. That is
    // ten thousand times the default health of 100 that Enemy gives.
    void Kill(BaseUnit& unit) {
        Destroyable::HitInfo hit(&unit, 1e6f);
        unit.Hit(hit);
    }
};

// [SECTION] target choice

struct TargetCase {
    const char* name;
    bool wallBeforeNear;
    bool wallBeforeFar;
    int expectNear;  // 1: the enemy at 5, 0: the one at 8
    // False when even the chosen target stands behind a wall, as in the second case.
    bool expectVisible;
};

// The near enemy is on the x axis and the far one on the z axis, so a wall before one leaves the
// view of the other open. Sight comes first: with only the near one walled off, the enemy at 8
// wins. With both walled off, distance decides again and the one at 5 is chosen, though it is not
// visible.
TEST_F(ControllerTest, TargetInSightBeatsANearerOneBehindAWall) {
    const TargetCase cases[] = {
        {"nearer behind a wall", true, false, 0, true},
        {"both behind walls", true, true, 1, false},
        {"both in sight", false, false, 1, true},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Armed hero = MakeArmed();
        BaseUnit& near = Enemy({5, 0, 0});
        BaseUnit& far = Enemy({0, 0, 8});
        Add(*hero.unit);
        Add(near);
        Add(far);
        std::vector<engine::GameObject*> walls;
        if (c.wallBeforeNear) walls.push_back(&Wall({2.5f, 0, 0}, {0.5f, 2, 2}));
        if (c.wallBeforeFar) walls.push_back(&Wall({0, 0, 4}, {2, 2, 0.5f}));
        Run(1);
        ASSERT_TRUE(hero.controller->HasTarget());
        EXPECT_EQ(hero.controller->Target(), c.expectNear ? &near : &far);
        EXPECT_EQ(hero.controller->isTargetVisible, c.expectVisible);
        EXPECT_EQ(hero.controller->TargetPosition(), c.expectNear ? near.GetTransform().Position()
                                                                  : far.GetTransform().Position());
        // The cases share one scene, so units and walls must go at once; leftovers would be
        // candidates or obstacles in the next case.
        for (engine::GameObject* g : {&hero.unit->GetGameObject(), &near.GetGameObject(),
                                      &far.GetGameObject()})
            engine::DestroyImmediate(*g);
        for (engine::GameObject* w : walls) engine::DestroyImmediate(*w);
        engine::Physics::SyncTransforms();
    }
}

TEST_F(ControllerTest, TriggersAndOwnTeamNeitherHideNorCount) {
    Armed hero = MakeArmed();
    BaseUnit& enemy = Enemy({6, 0, 0});
    // Team 0, where Enemy's default is 1. At distance 2 against 6 this unit would win on nearness
    // if it counted.
    BaseUnit& friendUnit = Enemy({-2, 0, 0}, 100, 0, false, "Friend");
    engine::GameObject& veil = Wall({3.5f, 0, 0}, {0.5f, 2, 2});
    veil.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    // Wall already synced the collider while it was solid, so the trigger flag needs a second
    // sync.
    engine::Physics::SyncTransforms();
    Add(*hero.unit);
    Add(friendUnit);
    Add(enemy);
    Run(1);
    // A trigger on the line of sight is no wall; the nearer friend is never a target.
    EXPECT_EQ(hero.controller->Target(), &enemy);
    EXPECT_TRUE(hero.controller->isTargetVisible);
}

TEST_F(ControllerTest, AStandingUnitKeepsItsTargetAndAWalkingOneChoosesTheNearest) {
    Armed hero = MakeArmed();
    BaseUnit& first = Enemy({6, 0, 0});
    Add(*hero.unit);
    Add(first);
    Run(2);
    ASSERT_EQ(hero.controller->Target(), &first);
    BaseUnit& closer = Enemy({0, 0, 3});
    Add(closer);
    Run(10);
    EXPECT_EQ(hero.controller->Target(), &first) << "a standing unit keeps a visible target";
    // Nobody has changed place since the last check, so the switch from the enemy at 6 to the one
    // at 3 comes from walking alone.
    hero.mover->walking = true;
    Run(3);
    EXPECT_EQ(hero.controller->Target(), &closer);
}

// The hero stands still, so the rule of keeping a visible target would hold on to the first enemy.
// Its death must override that within the single frame run after the kill.
TEST_F(ControllerTest, AKilledTargetIsReplacedInTheSameFrame) {
    Armed hero = MakeArmed();
    BaseUnit& first = Enemy({4, 0, 0});
    BaseUnit& second = Enemy({0, 0, 7});
    Add(*hero.unit);
    Add(first);
    Add(second);
    Run(2);
    ASSERT_EQ(hero.controller->Target(), &first);
    Kill(first);
    Run(1);
    EXPECT_EQ(hero.controller->Target(), &second);
    EXPECT_TRUE(hero.controller->HasTarget());
}

// Target alone does not tell whether there is something to shoot at. Once the only enemy turns
// invisible it still returns that unit, so a caller has to ask HasTarget as well.
TEST_F(ControllerTest, WithNoCandidateHasTargetFallsButTheOldTargetIsKept) {
    Armed hero = MakeArmed();
    BaseUnit& only = Enemy({4, 0, 0});
    Add(*hero.unit);
    Add(only);
    Run(2);
    ASSERT_TRUE(hero.controller->HasTarget());
    only.SetIsVisible(false);
    Run(1);
    EXPECT_FALSE(hero.controller->HasTarget());
    EXPECT_EQ(hero.controller->Target(), &only);
}

TEST_F(ControllerTest, WithoutAMapTheControllerStaysIdle) {
    RemoveMap();
    // A cooldown of 0.1 s leaves room for about ten shots in the second run below, so an empty
    // list is not just a matter of too little time.
    Armed hero = MakeArmed({}, 0.1f);
    BaseUnit& enemy = Enemy({0, 0, 4});
    Add(*hero.unit);
    Add(enemy);
    RunSeconds(1);
    EXPECT_FALSE(hero.controller->HasTarget());
    EXPECT_TRUE(hero.shots->empty());
}

TEST_F(ControllerTest, AHeroBetweenAVisibleAndAWalledOffEnemyHitsOnlyTheVisibleOne) {
    Armed hero = MakeArmed({}, 0.3f);
    hero.weapon->TargettingType = TargettingTypeEnum::Point;
    hero.weapon->weaponParams.Damage = Damage(5);
    BaseUnit& seen = Enemy({6, 0, 0});
    // Nearer than the visible enemy, 4 against 6, and on the opposite side, so shots at the
    // visible one fly away from it.
    BaseUnit& walled = Enemy({-4, 0, 0});
    Wall({-2, 0, 0}, {0.5f, 2, 3});
    Add(*hero.unit);
    Add(seen);
    Add(walled);
    RunSeconds(3);
    // Three seconds at 0.3 s a charge make about ten shots; nine leaves room for charges that land
    // on the next frame.
    EXPECT_GE(hero.shots->size(), 9u);
    EXPECT_GT(Lost(seen), 0);
    EXPECT_EQ(Lost(walled), 0);
}

// [SECTION] charges

struct ChargeCase {
    const char* name;
    float cooldown;
    float shootSpeedDelta;  // added to the start value 1
    std::vector<float> frames;
    int stack;
    // Expected value of Cooldown after the last frame. It counts up: this is the time gathered
    // towards the next charge, not the time still to wait.
    float cooldownLeft;
};

// A charge is due when the gathered time reaches the cooldown divided by the shoot speed. A
// cooldown of 2 s at speed 1 + 1 needs 1 s, so 0.5 + 0.5 gives a charge and 0.5 + 0.49 does not.
// At speed zero or below no charge comes and no time is gathered either, however long the frames
// are.
TEST_F(ControllerTest, ChargesComeEveryCooldownOverShootSpeed) {
    const ChargeCase cases[] = {
        {"2 s at speed 2: not yet at 0.99 s", 2, 1, {0.5f, 0.49f}, 0, 0.99f},
        {"2 s at speed 2: one at 1 s", 2, 1, {0.5f, 0.5f}, 1, 0},
        {"one 1.3 s frame: one charge, the excess dropped", 1, 0, {1.3f}, 1, 0},
        {"speed 0: none", 1, -1, {5, 5, 5}, 0, 0},
        {"speed -1: none", 1, -2, {0.1f, 0.1f, 0.1f, 5}, 0, 0},
        {"full: stays at the most", 0.5f, 0, {1, 1, 1}, 1, 0},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Armed hero = MakeArmed({}, c.cooldown);
        hero.unit->ParamsManager()->AddParams(ParamTypes::ShootSpeed, c.shootSpeedDelta);
        WeaponController::WeaponInfo& w = hero.controller->Weapons().at(0);
        for (float dt : c.frames) w.UpdateCooldown(dt);
        EXPECT_EQ(w.Stack, c.stack);
        EXPECT_NEAR(w.Cooldown, c.cooldownLeft, 1e-5f);
    }
    // The dropped excess shows on the next charge: 0.8 s more is not enough after a 1.3 s frame.
    Armed hero = MakeArmed({}, 1);
    WeaponController::WeaponInfo& w = hero.controller->Weapons().at(0);
    w.UpdateCooldown(1.3f);
    w.Stack = 0;
    // Had the 0.3 s excess been kept, 0.3 + 0.8 = 1.1 would pass the 1 s cooldown and give a
    // charge.
    w.UpdateCooldown(0.8f);
    EXPECT_EQ(w.Stack, 0);
}

// One weapon gives 10 / 0.5 * 3 * 2 = 120. Raising the shoot speed from 1 to 2 doubles that to
// 240, and the added damage parameter doubles it again to 480, so the two factors multiply.
TEST_F(ControllerTest, DpsGrowsWithShootSpeedAndSumsTheWeaponsInUse) {
    Armed hero = MakeArmed({}, 0.5f);
    hero.weapon->weaponParams.Damage.Value = 10;
    hero.weapon->weaponParams.Bullets = 3;
    hero.weapon->weaponParams.BurstVolume = 2;
    const float atOne = hero.controller->DPS();
    EXPECT_FLOAT_EQ(atOne, 10.0f / 0.5f * 3 * 2);
    hero.unit->ParamsManager()->AddParams(ParamTypes::ShootSpeed, 1);
    EXPECT_FLOAT_EQ(hero.controller->DPS(), 2 * atOne);
    hero.unit->ParamsManager()->AddParams(ParamTypes::Damage, 1);
    EXPECT_FLOAT_EQ(hero.controller->DPS(), 4 * atOne);
    // With its one weapon hidden the controller has none in use: the sum falls to 0, while the
    // preparation time reads 1.
    hero.controller->HideWeapon(*hero.weapon);
    EXPECT_FLOAT_EQ(hero.controller->DPS(), 0);
    EXPECT_FLOAT_EQ(hero.controller->MinPreparationTime(), 1);
}

TEST_F(ControllerTest, ShotsComeAtEveryChargeWhileATargetIsThere) {
    Armed hero = MakeArmed({}, 0.5f);
    // A million health keeps the target alive through all the shots; its death would hold the fire
    // and spoil the count.
    BaseUnit& enemy = Enemy({0, 0, 30}, 1e6f);
    Add(*hero.unit);
    Add(enemy);
    // Charges fall at 0.5, 1.0, 1.5 and 2.0 s, and the last 0.05 s absorbs the rounding to whole
    // frames.
    RunSeconds(2.05);
    // The first charge comes one cooldown after the start.
    ASSERT_EQ(hero.shots->size(), 4u);
    EXPECT_NEAR((*hero.shots)[0].time, 0.5, 0.04);
    // The tolerance is wider than for the first shot because a charge drops its excess time, so
    // small delays add up from shot to shot.
    EXPECT_NEAR((*hero.shots)[3].time, 2.0, 0.08);
    enemy.SetIsVisible(false);
    const size_t before = hero.shots->size();
    RunSeconds(2);
    EXPECT_EQ(hero.shots->size(), before) << "no target: fire is held";
}

TEST_F(ControllerTest, AHiddenWeaponKeepsChargingButIsNeitherAimedNorUsed) {
    Armed hero = MakeArmed({}, 0.5f);
    hero.weapon->sustainablePrepare = true;
    BaseUnit& enemy = Enemy({0, 0, 30}, 1e6f);
    Add(*hero.unit);
    Add(enemy);
    hero.controller->HideWeapon(*hero.weapon);
    EXPECT_FALSE(hero.weapon->GetGameObject().ActiveSelf());
    RunSeconds(1);
    EXPECT_TRUE(hero.shots->empty());
    EXPECT_FALSE(hero.weapon->IsPreparing() || hero.weapon->Prepared());
    // Two cooldowns fit into the second that has passed, yet the stack stops at one charge.
    EXPECT_EQ(hero.controller->Weapons()[0].Stack, 1) << "charged while hidden";
    hero.controller->ShowWeapon(*hero.weapon);
    // Two frames are far shorter than the 0.5 s cooldown, so the shot can only come from the
    // charge stored while hidden.
    Run(2);
    EXPECT_EQ(hero.shots->size(), 1u) << "the stored charge fires at once";
}

// [SECTION] fire modes

class FireModeTest : public ControllerTest {
protected:
    // The crypto settings and the current store are both in place before SavePrefs starts.
    void SetUp() override {
        ControllerTest::SetUp();
        namespace fs = std::filesystem;
        // The process id keeps test processes that run side by side out of each other's directory.
        // Clearing it first removes what an interrupted run may have left.
        dir = fs::path(::testing::TempDir()) / ("weapon-firemode-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Tollvane::Crypto::UseSettings(
            "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
            "00112233445566778899aabbccddeeff");
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.json");
        engine::PreferenceStore::SetCurrent(store.get());
        Tollvane::SavePrefs::Init();
    }
    void TearDown() override {
        // SavePrefs goes first, and the global store pointer is cleared before the store it points
        // to is destroyed. The directory is deleted last.
        Tollvane::SavePrefs::Reset();
        Tollvane::Crypto::ResetSettings();
        engine::PreferenceStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
        ControllerTest::TearDown();
    }
    // The hero of the run, with the mode stored before its controller starts.
    Armed Hero(const char* mode, float cooldown = 0.5f) {
        // Null stores nothing, which means "unset" only while no earlier call in the same test has
        // stored a mode. That is why the null case has to stay first in the table below.
        if (mode) Tollvane::SavePrefs::SetString("firemode", mode);
        Armed hero = MakeArmed({}, cooldown, true);
        // The cast is unchecked and relies on the true passed to MakeArmed to get a PlayerUnit.
        run->Init(static_cast<PlayerUnit*>(hero.unit));
        hero.controller->Init(*hero.unit);
        return hero;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> store;
};

TEST_F(FireModeTest, TheStoredModeSetsAimingShootingAndFiringOnTheMove) {
    struct ModeCase {
        const char* mode;
        bool autoAim, autoShoot, shootInMoving;
    };
    // An unknown mode is not treated like an unset one: "sideways" still aims and shoots by itself
    // but does not fire on the move, while unset does all three.
    const ModeCase cases[] = {
        {nullptr, true, true, true},  // unset: "inMove"
        {"inMove", true, true, true},
        {"always", false, true, true},
        {"byClick", true, false, false},
        {"sideways", true, true, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "unset");
        Armed hero = Hero(c.mode);
        EXPECT_EQ(hero.controller->autoAim, c.autoAim);
        EXPECT_EQ(hero.controller->autoShoot, c.autoShoot);
        EXPECT_EQ(hero.controller->shootInMoving, c.shootInMoving);
    }
}

TEST_F(FireModeTest, ByClickFiresOnlyOnTapsAndAtEveryChargeWhileHeld) {
    MoveInput& stick = engine::GameObject::Create("Stick").AddComponent<MoveInput>();
    Armed hero = Hero("byClick");
    BaseUnit& enemy = Enemy({0, 0, 30}, 1e6f);
    Add(enemy);
    RunSeconds(2);
    EXPECT_TRUE(hero.shots->empty()) << "nothing before a tap";
    // The two seconds before have filled the stack to one charge and no further. The tap spends it
    // inside Invoke itself, since no frame runs before the check.
    stick.OnClick.Invoke();
    EXPECT_EQ(hero.shots->size(), 1u);
    // Held for 2 s: the stick raises a hold every frame; one shot per 0.5 s charge.
    for (int i = 0; i < 120; ++i) {
        stick.OnHold.Invoke();
        Run(1);
    }
    // The 120 frames hold four cooldowns of 0.5 s. With the tap's shot that makes five, or four if
    // rounding pushes the last charge past the end.
    EXPECT_GE(hero.shots->size(), 4u);
    EXPECT_LE(hero.shots->size(), 5u);
    // Another mode takes the taps away.
    Tollvane::SavePrefs::SetString("firemode", "inMove");
    hero.controller->RefreshFireMode();
    EXPECT_EQ(stick.OnClick.Count(), 0u);
    EXPECT_EQ(stick.OnHold.Count(), 0u);
}

TEST_F(FireModeTest, TwoInitsGiveOneShotEventPerBulletAndOneUsePerTap) {
    MoveInput& stick = engine::GameObject::Create("Stick").AddComponent<MoveInput>();
    Armed hero = Hero("byClick");
    // Hero has already called Init, so this is the second time. Listeners must be replaced, not
    // added: a doubled one would show as a count of 2 below.
    hero.controller->Init(*hero.unit);
    hero.unit->ParamsManager()->Init(hero.unit);
    int relayed = 0;
    hero.unit->ParamsManager()->OnShoot.AddListener([&](BulletBase&, BulletParams&) { ++relayed; });
    EXPECT_EQ(stick.OnClick.Count(), 1u);
    EXPECT_EQ(stick.OnHold.Count(), 1u);
    // Time for one cooldown of 0.5 s but not for two, so a single charge is ready for the tap.
    RunSeconds(0.6);
    stick.OnClick.Invoke();
    EXPECT_EQ(hero.shots->size(), 1u);
    EXPECT_EQ(relayed, 1);
}

}  // namespace
}  // namespace WeaponTests
