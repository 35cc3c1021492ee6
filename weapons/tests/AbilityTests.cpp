/*
 * Uses weapons by hand and checks what leaves them: when the shots of a burst come, where the
 * bullets of a fan point, how aiming, the movement lock, sounds and stopping follow the phases of
 * a use, and what a dash hands to the mover. The usual path is a fresh hero from MakeArmed,
 * changes to the weapon's fields, one Use, then frames run until IsShooting turns false. Shots are
 * mostly read from the list that the fixture's OnShoot listener fills. The last test feeds
 * templates to the content check instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "weapons/ISoundPlayer.h"
#include "weapons/WeaponCharge.h"
#include "weapons/WeaponContentCheck.h"
#include "weapons/WeaponMultiply.h"
#include "weapons/tests/ArmedFixture.h"

namespace WeaponTests {
namespace {

class AbilityTest : public ArmedTest {
protected:
    // The weapons are used by hand; without a map the controller leaves them alone.
    void SetUp() override {
        ArmedTest::SetUp();
        RemoveMap();
    }
    // Degrees from +z about the world's up, signed as ScatterDirection turns.
    static float Heading(Vector3 v) {
        // The sign is taken from ScatterDirection itself, by turning +z by 10 degrees once and
        // looking which way x went. The angle limits then hold whichever side the weapon counts as
        // positive.
        static const float sign =
            WeaponObject::ScatterDirection({0, 0, 1}, 10).x > 0 ? 1.0f : -1.0f;
        return sign * std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg;
    }
    static void Fire(WeaponObject& w) { w.Use(w.GetTransform(), w.GetTransform()); }
    // Runs until the weapon has finished its use (or the time runs out).
    void Finish(AbilityObject& a, double limit = 5) {
        // A limit of 5 gives 300 frames. Running out is not reported, so callers check the shot
        // count or IsShooting themselves.
        for (int i = 0; i < static_cast<int>(limit * 60) && a.IsShooting(); ++i) Run(1);
    }
};

// [SECTION] bursts and fans

TEST_F(AbilityTest, ABurstFiresAtItsIntervalOverShootSpeedAndOnlyLaterShotsScatter) {
    // The delta is added to the unit's ShootSpeed, which starts at 1: a delta of 1 makes speed 2
    // and a wait of 0.2 / 2 = 0.1 s.
    struct BurstCase {
        const char* name;
        float shootSpeedDelta;
        float interval;
    };
    const BurstCase cases[] = {
        {"speed 1", 0, 0.2f},
        {"speed 2 halves the wait", 1, 0.1f},
        // A speed at or below 0 keeps the weapon's own interval: no endless or negative wait.
        {"speed 0", -1, 0.2f},
        {"speed -1", -2, 0.2f},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new hero for each case, or the deltas would add up: the third case would run at 1 + 0
        // + 1 - 1 = 1 instead of 0.
        Armed hero = MakeArmed();
        hero.unit->ParamsManager()->AddParams(ParamTypes::ShootSpeed, c.shootSpeedDelta);
        auto& p = hero.weapon->weaponParams;
        p.BurstVolume = 3;
        p.BurstInterval = 0.2f;
        p.BurstScatter = 30;
        const double start = engine::Time::GameTime();
        Fire(*hero.weapon);
        EXPECT_TRUE(hero.weapon->IsShooting());
        Finish(*hero.weapon);
        const auto& shots = *hero.shots;
        ASSERT_EQ(shots.size(), 3u);
        // Shot i is due i intervals after the call, at 0, 0.1 and 0.2 s for speed 2. Shots fall on
        // whole frames, hence the slack of 1.5 frames (0.025 s), well below the 0.1 s by which the
        // two intervals differ.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(shots[i].time - start, c.interval * static_cast<float>(i), 1.5 / 60);
        EXPECT_FLOAT_EQ(Heading(shots[0].velocity), 0);
        for (size_t i = 1; i < 3; ++i) {
            // A scatter of 30 is the full width, so 15 to either side. The angle is random, and
            // this check counts on a draw of exactly 0 not turning up.
            EXPECT_NE(Heading(shots[i].velocity), 0);
            EXPECT_LE(std::abs(Heading(shots[i].velocity)), 15.001f);
        }
        EXPECT_FALSE(hero.weapon->IsShooting());
    }
}

TEST_F(AbilityTest, AFanSpreadsEachBulletOverItsOwnShareOfTheSector) {
    Armed hero = MakeArmed();
    hero.weapon->weaponParams.Bullets = 3;
    hero.weapon->weaponParams.BulletsSector = 60;
    hero.weapon->weaponParams.PushForce = 6;
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    // Reaching the ends of a share takes many random draws. If they are spread evenly, a bullet
    // misses a given 3° end in all 150 uses with a chance of 0.9 to the power 150, about one in
    // seven million.
    for (int use = 0; use < 150; ++use) {
        hero.shots->clear();
        Fire(*hero.weapon);
        Finish(*hero.weapon);
        Run(1);
        ASSERT_EQ(hero.shots->size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const float a = Heading((*hero.shots)[k].velocity);
            low[k] = std::min(low[k], a);
            high[k] = std::max(high[k], a);
            // A push of 6 over 3 bullets leaves 2 for each.
            EXPECT_FLOAT_EQ((*hero.shots)[k].params.PushForce, 2) << "the push is shared";
        }
    }
    // The shares start 15° apart but are 30° wide, so neighbours overlap by half: -30 to 0, -15 to
    // 15 and 0 to 30.
    const float from[3] = {-30, -15, 0};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GE(low[k], from[k] - 1e-3f);
        EXPECT_LE(high[k], from[k] + 30 + 1e-3f);
        // Each bullet reaches both ends of its 30° share.
        EXPECT_LT(low[k], from[k] + 3);
        EXPECT_GT(high[k], from[k] + 27);
    }
}

TEST_F(AbilityTest, ShotsTakeTheOwnersDamageCriticalChanceAndBulletSpeed) {
    Armed hero = MakeArmed();
    auto& p = hero.weapon->weaponParams;
    p.Damage = Damage(10);
    p.CriticalChance = 0.1f;
    p.BulletSpeed = 20;
    ParamsManager& pm = *hero.unit->ParamsManager();
    // Damage and bullet speed are raised by a fraction of the weapon's value, the critical chance
    // by plain addition: 10 * (1 + 0.5) = 15, 20 * (1 + 1) = 40, 0.1 + 0.25 = 0.35.
    pm.AddParams(ParamTypes::Damage, 0.5f);
    pm.AddParams(ParamTypes::CriticalChance, 0.25f);
    pm.AddParams(ParamTypes::BulletSpeed, 1);
    Fire(*hero.weapon);
    ASSERT_EQ(hero.shots->size(), 1u);
    const BulletParams& shot = hero.shots->front().params;
    EXPECT_FLOAT_EQ(shot.Damage.Value, 15);
    EXPECT_FLOAT_EQ(shot.CriticalChance, 0.35f);
    EXPECT_FLOAT_EQ(shot.Velocity.Magnitude(), 40);
    EXPECT_EQ(shot.Sender.Get(), hero.unit);
    ASSERT_NE(shot.WeaponParams, nullptr);
    // The bonus goes into the shot's own numbers. The weapon's Damage stays at 10, so the next
    // shot does not start from 15.
    EXPECT_FLOAT_EQ(shot.WeaponParams->Damage.Value, 10);
}

TEST_F(AbilityTest, APointShotFliesToThePointAndATransformShotHomesOnTheTarget) {
    Armed hero = MakeArmed();
    BaseUnit& enemy = Enemy({3, 0, 4}, 1e6f);
    hero.weapon->TargettingType = TargettingTypeEnum::Point;
    hero.weapon->Use(hero.weapon->GetTransform(), Vector3{6, 0, 8});
    ASSERT_EQ(hero.shots->size(), 1u);
    EXPECT_EQ(hero.shots->back().params.EndPosition, (Vector3{6, 0, 8}));
    EXPECT_NEAR(hero.shots->back().velocity.Normalized().x, 0.6f, 1e-5f);
    Finish(*hero.weapon);
    Run(1);
    hero.weapon->TargettingType = TargettingTypeEnum::Transform;
    hero.weapon->Use(hero.weapon->GetTransform(), enemy);
    Finish(*hero.weapon);
    ASSERT_EQ(hero.shots->size(), 2u);
    EXPECT_EQ(hero.shots->back().params.Target.Get(), &enemy);
}

// [SECTION] aiming

TEST_F(AbilityTest, AimingDelaysTheFirstShotAndASustainedAimFiresAtOnceAfter) {
    struct PrepareCase {
        const char* name;
        float prepareTime;
        bool sustainable;
        double firstDelay, secondDelay;
    };
    const PrepareCase cases[] = {
        {"no aiming: the same frame", 0, false, 0, 0},
        {"1 s sustained: 1 s, then at once", 1, true, 1, 0},
        {"1 s dropped after each use", 1, false, 1, 1},
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(c.name);
        Armed hero = MakeArmed();
        hero.weapon->prepareTime = c.prepareTime;
        hero.weapon->sustainablePrepare = c.sustainable;
        double start = engine::Time::GameTime();
        Fire(*hero.weapon);
        Finish(*hero.weapon);
        ASSERT_EQ(hero.shots->size(), 1u);
        EXPECT_NEAR(hero.shots->back().time - start, c.firstDelay, 1.5 / 60);
        EXPECT_EQ(hero.weapon->Prepared(), c.sustainable);
        // The pause is much shorter than the cooldown of 1 s, so a second delay of 0 also relies
        // on Use not waiting for the cooldown.
        Run(5);
        start = engine::Time::GameTime();
        Fire(*hero.weapon);
        Finish(*hero.weapon);
        ASSERT_EQ(hero.shots->size(), 2u);
        // A later use wakes the loop in the frame after the call; aiming counts from the next.
        EXPECT_NEAR(hero.shots->back().time - start, c.secondDelay, 2.5 / 60);
    }
}

TEST_F(AbilityTest, TheMovementLockFollowsThePhases) {
    Armed hero = MakeArmed();
    WeaponObject& w = *hero.weapon;
    w.prepareTime = 1;
    // This is a lead in seconds, not a flag: the lock begins once the lead plus the time aimed
    // reaches prepareTime. With 1 s of aiming the unit may still move for the first 0.5 s.
    w.lockMovingOnPrepare = 0.5f;
    w.lockMovingOnShoot = true;
    w.useTime = 0.5f;
    Fire(w);
    EXPECT_TRUE(w.IsPreparing());
    EXPECT_FALSE(w.MoveLocked()) << "0.5 + 0 < 1";
    RunSeconds(0.6);
    EXPECT_TRUE(w.MoveLocked()) << "0.5 + 0.6 >= 1";
    // 1.1 s after the call the aim of 1 s is over, and useTime keeps the use open until about 1.5
    // s. The lock now comes from lockMovingOnShoot.
    RunSeconds(0.5);
    EXPECT_TRUE(w.Prepared());
    EXPECT_TRUE(w.MoveLocked());
    Finish(w);
    EXPECT_FALSE(w.MoveLocked()) << "aiming dropped after the use";
}

TEST_F(AbilityTest, AimingAndEachShotPlayTheirSoundsAtTheWeapon) {
    struct Recorder : ISoundPlayer {
        std::vector<std::string> played;
        void Play(const std::string& sound, Vector3) override { played.push_back(sound); }
    } sounds;
    ISoundPlayer::SetCurrent(&sounds);
    Armed hero = MakeArmed();
    hero.weapon->prepareTime = 0.1f;
    hero.weapon->prepareSound = "Aim";
    hero.weapon->useSound = "Bang";
    hero.weapon->weaponParams.BurstVolume = 2;
    hero.weapon->weaponParams.BurstInterval = 0.1f;
    Fire(*hero.weapon);
    Finish(*hero.weapon);
    // Has to happen before the local recorder goes out of scope, or the current player would point
    // to a dead object. An ASSERT placed above this line could return early and skip it.
    ISoundPlayer::SetCurrent(nullptr);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"Aim", "Bang", "Bang"}));
}

// [SECTION] stopping

TEST_F(AbilityTest, StopUseEndsABurstAndClearsTheFlags) {
    Armed hero = MakeArmed();
    auto& p = hero.weapon->weaponParams;
    p.BurstVolume = 3;
    p.BurstInterval = 0.2f;
    hero.weapon->useTime = 1;
    Fire(*hero.weapon);
    // At 0.1 s only the first shot is out. The others were due at 0.2 and 0.4 s, both inside the
    // second that runs after the stop.
    RunSeconds(0.1);
    hero.weapon->StopUse();
    EXPECT_FALSE(hero.weapon->IsShooting());
    EXPECT_FALSE(hero.weapon->IsPreparing());
    EXPECT_FALSE(hero.weapon->Prepared());
    RunSeconds(1);
    EXPECT_EQ(hero.shots->size(), 1u);
    // A stopped weapon fires again on the next use.
    Fire(*hero.weapon);
    // Checked without running a frame: after StopUse the next use fires inside the call.
    EXPECT_EQ(hero.shots->size(), 2u);
}

TEST_F(AbilityTest, StopUseFromAShotListenerEndsTheUseAtOnce) {
    Armed hero = MakeArmed();
    auto& p = hero.weapon->weaponParams;
    p.BurstVolume = 3;
    p.Bullets = 3;
    p.BulletsSector = 30;
    WeaponObject* weapon = hero.weapon;
    // The listener runs while the weapon is still handling its own shot. StopUse has to end the
    // current fan as well as the burst: left alone there would be 3 * 3 = 9 shots, and ending only
    // the burst would leave 3.
    hero.controller->OnShoot.AddListener([weapon](BulletBase&, BulletParams&) { weapon->StopUse(); });
    Fire(*weapon);
    RunSeconds(1);
    EXPECT_EQ(hero.shots->size(), 1u);
    EXPECT_FALSE(weapon->IsShooting());
}

TEST_F(AbilityTest, AControllerWalkingWithoutFiringOnTheMoveCancelsTheAim) {
    // SetUp took the map away. Here the controller has to work the weapon itself, so it needs one
    // again.
    Map();
    Armed hero = MakeArmed({}, 0.2f);
    hero.controller->shootInMoving = false;
    hero.weapon->prepareTime = 2;
    BaseUnit& enemy = Enemy({0, 0, 10}, 1e6f);
    Add(*hero.unit);
    Add(enemy);
    RunSeconds(0.5);
    ASSERT_TRUE(hero.weapon->IsPreparing());
    // The mover copies this flag into isMoving at its next FixedUpdate, so the walk shows only
    // after a physics step; hence more than one frame.
    hero.mover->walking = true;
    Run(3);
    EXPECT_FALSE(hero.weapon->IsShooting());
    EXPECT_FALSE(hero.weapon->IsPreparing());
    EXPECT_TRUE(hero.shots->empty());
}

// [SECTION] extra barrels

TEST_F(AbilityTest, ExtraBarrelsFireAlongTheirOwnFacingWithoutRaisingTheShot) {
    engine::GameObject& go = engine::GameObject::Create("Twin");
    BaseUnit& unit = go.AddComponent<BaseUnit>();
    auto& controller = go.AddComponent<WeaponController>();
    engine::GameObject& gun = engine::GameObject::Create("Gun", &go.GetTransform());
    auto& w = gun.AddComponent<WeaponMultiply>();
    w.bulletPrefab = bullet;
    w.prepareTime = w.useTime = 0;
    w.weaponParams.BulletSpeed = 10;
    engine::GameObject& effect = engine::GameObject::Create("Flash", &gun.GetTransform());
    effect.SetActive(false);
    w.useEffect = &effect;
    for (float yaw : {90.0f, -90.0f}) {
        engine::GameObject& m = engine::GameObject::Create("Barrel", &gun.GetTransform());
        m.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
        w.additionShootPoints.emplace_back(&m.GetTransform());
    }
    unit.Init();
    controller.Init(unit);
    int raised = 0;
    controller.OnShoot.AddListener([&](BulletBase&, BulletParams&) { ++raised; });
    w.Use(gun.GetTransform(), gun.GetTransform());
    EXPECT_EQ(raised, 1);
    std::vector<Vector3> flying;
    // The listener hears only one of the three bullets, so all are looked up in the pool. Its
    // handles may be empty, hence the test of b first.
    for (const auto& [ref, list] : Pool().bullets)
        for (const auto& b : list)
            if (b && b->IsAlive()) flying.push_back(b->params.Velocity);
    ASSERT_EQ(flying.size(), 3u);
    int sideways = 0;
    for (Vector3 v : flying) sideways += std::abs(v.x) > 9.9f;
    EXPECT_EQ(sideways, 2);
    ASSERT_EQ(w.additionShootEffects.size(), 2u);
    for (const auto& copy : w.additionShootEffects) EXPECT_TRUE(copy && copy->ActiveSelf());
    w.StopUse();
    for (const auto& copy : w.additionShootEffects) EXPECT_FALSE(copy->ActiveSelf());
}

// [SECTION] dashes

struct MoverProbe : UnitMover {
    Vector3 Velocity() const { return chargeVelocity; }
    float Time() const { return chargeTime; }
};

TEST_F(AbilityTest, ADashRushesTheOwnerAndANullDashIsNone) {
    struct DashCase {
        const char* name;
        TargettingTypeEnum type;
        Vector3 end;
        Vector3 velocity;
        float time;
    };
    // The default dash covers 4 units at speed 10, so 0.4 s. A direction gives only the heading:
    // its length of 2 does not cut the dash to 0.2 s.
    const DashCase cases[] = {
        {"to a point 4 away", TargettingTypeEnum::Point, {4, 0, 0}, {10, 0, 0}, 0.4f},
        {"along a direction, the full distance", TargettingTypeEnum::Direction, {0, 0, 2},
         {0, 0, 10}, 0.4f},
        {"to where it stands: no 0/0 velocity", TargettingTypeEnum::Point, {0, 0, 0}, {}, 0},
        {"a zero direction", TargettingTypeEnum::Direction, {0, 0, 0}, {}, 0},
    };
    for (const DashCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& go = engine::GameObject::Create("Dasher");
        BaseUnit& unit = go.AddComponent<BaseUnit>();
        auto& mover = go.AddComponent<MoverProbe>();
        auto& dash = go.AddComponent<WeaponCharge>();
        dash.TargettingType = c.type;
        dash.prepareTime = dash.useTime = 0;
        unit.Init();
        dash.Init(&unit, nullptr);
        dash.Use(go.GetTransform(), c.end);
        EXPECT_TRUE(std::isfinite(mover.Velocity().x) && std::isfinite(mover.Velocity().z));
        EXPECT_NEAR((mover.Velocity() - c.velocity).Magnitude(), 0, 1e-4f);
        EXPECT_NEAR(mover.Time(), c.time, 1e-5f);
        // useTime is 0 here, so only the dash itself can keep the use open; without a dash the use
        // is over when the call returns.
        EXPECT_EQ(dash.IsShooting(), c.time > 0) << "the use lasts the dash";
        engine::DestroyImmediate(go);
    }
}

TEST_F(AbilityTest, TheContentCheckRefusesDashSpeedsAndShotCountsThatCannotWork) {
    struct CheckCase {
        const char* component;
        const char* fields;
        const char* field;  // the field named by the fault; none when sound
    };
    const CheckCase cases[] = {
        {"WeaponCharge", R"({"chargeSpeed": 0})", "\"chargeSpeed\""},
        {"WeaponCharge", R"({"chargeSpeed": -3})", "\"chargeSpeed\""},
        {"WeaponCharge", R"({"chargeSpeed": 0.5})", nullptr},
        {"WeaponObject", R"({"weaponParams": {"BurstVolume": 0}})", "\"weaponParams.BurstVolume\""},
        {"WeaponMultiply", R"({"weaponParams": {"Bullets": 100000}})", "\"weaponParams.Bullets\""},
        {"WeaponObject", R"({"weaponParams": {"Bullets": 8, "BurstVolume": 3}})", nullptr},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.fields);
        // The component sits on a child of the root, so the fault has to give its path, ./Rush,
        // next to the file and the field.
        const std::string text = std::string(R"({"name": "Brute", "children": [{"name": "Rush", "components": [{"type": ")") +
                                 c.component + R"(", "fields": )" + c.fields + "}]}]}";
        std::vector<std::string> faults;
        CheckWeaponTemplate(engine::Json::parse(text), "templates/Brute.json", faults);
        ASSERT_EQ(faults.size(), c.field ? 1u : 0u);
        if (c.field) {
            EXPECT_NE(faults[0].find("templates/Brute.json"), std::string::npos) << faults[0];
            EXPECT_NE(faults[0].find("\"./Rush\""), std::string::npos) << faults[0];
            EXPECT_NE(faults[0].find(c.field), std::string::npos) << faults[0];
        }
    }
    const std::vector<std::string> shipped = CheckWeaponContent();
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(shipped.empty()) << shipped.front();
}

}  // namespace
}  // namespace WeaponTests
